// The Slidora knobs' texts and steps: what each knob shows under its face, and how far an
// accessibility step moves it.
//
// Pure functions; any thread.
#pragma once

#include <string>

#include "platform/audio_types.h"

namespace slidora::editor {

// "Espiral": "+7 st" / "reta" at 0; "Volume": "-12,5 dB" (0,0 below 0.05 dB); others "35%".
std::string knobValueText(AudioUnitParameterID param, double value);
// One accessibility step in parameter units: 1 for "Espiral" and "Volume", 5 for the others.
double knobStep(AudioUnitParameterID param) noexcept;

}  // namespace slidora::editor
