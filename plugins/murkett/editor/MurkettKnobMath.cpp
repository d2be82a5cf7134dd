/*
 * Converts between parameter values and knob positions and words the shown value. knobPos() and
 * knobValue() both take their law from curveFor(), so they undo each other within the range; a new
 * curve needs a case in both.
 */
#include "plugins/murkett/editor/MurkettKnobMath.h"

#include <algorithm>
#include <cmath>

#include "framework/editor/KnobMath.h"
#include "framework/editor/NumberText.h"
#include "plugins/murkett/MurkettTables.h"

namespace murkett::editor {

KnobCurve curveFor(int param) noexcept {
  if (param == kTempo) return KnobCurve::SquareRoot;
  if (param == kTom) return KnobCurve::Logarithmic;
  return KnobCurve::Linear;
}

double knobPos(int param, const KnobRange& r, double v) noexcept {
  switch (curveFor(param)) {
    case KnobCurve::Logarithmic: return vorlano::editor::logPos(v, r.min, r.max);
    // A value below the minimum gives position 0, since the square root of a negative number would
    // be NaN.
    case KnobCurve::SquareRoot: return std::sqrt(std::max(0.0, vorlano::editor::linearPos(v, r.min, r.max)));
    case KnobCurve::Linear: break;
  }
  return vorlano::editor::linearPos(v, r.min, r.max);
}

double knobValue(int param, const KnobRange& r, double p) noexcept {
  switch (curveFor(param)) {
    case KnobCurve::Logarithmic: return vorlano::editor::logValue(p, r.min, r.max);
    // Squaring undoes the square root: position 0.5 gives a quarter of the range, and knobPos()
    // takes that quarter back to 0.5.
    case KnobCurve::SquareRoot: return vorlano::editor::linearValue(p * p, r.min, r.max);
    case KnobCurve::Linear: break;
  }
  return vorlano::editor::linearValue(p, r.min, r.max);
}

std::string knobText(int param, double x) {
  using vorlano::editor::decimalComma;
  switch (param) {
    case kTempo: return decimalComma(x, 0) + " ms";
    case kDrive: return decimalComma(x, 1) + " dB";
    // The unit is chosen on the unrounded value: 999.6 Hz reads "1000 Hz", not "1,0 kHz".
    case kTom: return x < 1000 ? decimalComma(x, 0) + " Hz" : decimalComma(x / 1000, 1) + " kHz";
    default: return decimalComma(x, 0) + "%";
  }
}

// Rounds to the nearest whole step: 0.4 still counts as free, 0.5 rounds to 1 and disables the
// knob.
bool timeKnobEnabled(double syncParam) noexcept { return std::lround(syncParam) == 0; }

}  // namespace murkett::editor
