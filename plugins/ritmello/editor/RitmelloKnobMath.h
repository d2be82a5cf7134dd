// The percussion knobs' value texts and whole-step rules: which parameters move in whole
// semitones or notes, the note names, the decibel text with its decimal comma, where a knob's
// value arc starts, and the scroll remainder of the whole-step knobs. Plain functions for the
// knob and for tests. Any thread.
#pragma once

#include <string>

#include "platform/audio_toolbox.h"

namespace ritmello::editor {

// "Tom", "Nota das cordas" and "Delay: espiral".
bool inteiro(AudioUnitParameterID param) noexcept;
// The knob's text for value x of the parameter.
std::string textoDoValor(AudioUnitParameterID param, double x);
// The position the value arc grows from: the top of the travel for the two pitch offsets.
double origemDoArco(AudioUnitParameterID param) noexcept;

// A whole-step nudge: `resto` carries the fraction; the whole steps to move (0: send nothing).
double passosInteiros(double delta, double range, double& resto) noexcept;

}  // namespace ritmello::editor
