/*
 * Chooses a knob's scale and unit from its parameter ID alone.
 */
#include "plugins/umbravel/editor/UmbravelKnobMath.h"

#include "framework/editor/NumberText.h"

namespace umbravel::editor {

using vorlano::editor::decimalComma;

bool isLogarithmicKnob(AudioUnitParameterID id) noexcept {
  // The same three rows carry kLog in kParams; keep both lists in step, or the knob's travel and
  // the host's scale will differ.
  return id == kTamanho || id == kCortaGrave || id == kTom;
}

std::string knobText(AudioUnitParameterID id, double value) {
  switch (id) {
    case kEspera: return decimalComma(value, 0) + " ms";
    case kCortaGrave:
    case kTom:
      if (value < 1000) return decimalComma(value, 0) + " Hz";
      return decimalComma(value / 1000, 1) + " kHz";
    default: return decimalComma(value, 0) + "%";
  }
}

}  // namespace umbravel::editor
