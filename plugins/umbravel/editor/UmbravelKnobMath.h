// The Umbravel knobs' arithmetic: which parameters move logarithmically along the travel and the
// text each knob shows under itself and gives to accessibility.
//
// Pure functions; any thread (the texts are std::strings, so not on the audio thread).
#pragma once

#include <string>

#include "plugins/umbravel/UmbravelTables.h"

namespace umbravel::editor {

// "Tamanho", "Corta grave" and "Tom".
bool isLogarithmicKnob(AudioUnitParameterID id) noexcept;

// "Espera" in whole milliseconds; "Corta grave" and "Tom" in whole hertz below 1000 and in kHz
// with one decimal (a decimal comma) from there; every other knob as a whole percentage.
std::string knobText(AudioUnitParameterID id, double value);

}  // namespace umbravel::editor
