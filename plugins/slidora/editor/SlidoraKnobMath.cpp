/*
 * Turns a parameter value into the text shown under its knob and into the size of one
 * accessibility step, keeping nothing between calls.
 */
#include "plugins/slidora/editor/SlidoraKnobMath.h"

#include <cmath>
#include <cstdio>

#include "plugins/slidora/SlidoraTables.h"

namespace slidora::editor {

std::string knobValueText(AudioUnitParameterID param, double value) {
  char text[32];
  if (param == slidora::kEspiral) {
    // Rounding comes before the wording is chosen, so 0.4 reads "reta" and not "+0 st".
    const long st = std::lround(value);
    if (st == 0) return "reta";
    std::snprintf(text, sizeof text, "%+ld st", st);
    return text;
  }
  if (param == slidora::kVolume) {
    // Without the cut at 0.05, a value of -0.04 would print as "-0.0".
    std::snprintf(text, sizeof text, "%.1f dB", std::fabs(value) < 0.05 ? 0.0 : value);
    std::string s = text;
    for (char& c : s)
      if (c == '.') c = ',';
    return s;
  }
  std::snprintf(text, sizeof text, "%.0f%%", value);
  return text;
}

double knobStep(AudioUnitParameterID param) noexcept {
  return param == slidora::kEspiral || param == slidora::kVolume ? 1 : 5;
}

}  // namespace slidora::editor
