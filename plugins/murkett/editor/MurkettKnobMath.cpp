#include "plugins/murkett/editor/MurkettKnobMath.h"

#include <algorithm>
#include <cmath>

#include "framework/editor/NumberText.h"

namespace murkett::editor {

namespace {

constexpr int kTempo = 0;
constexpr int kDrive = 3;
constexpr int kTom = 4;

// What the time knob shows when the effective time cannot be read: the default delay.
constexpr double kFallbackSeconds = 0.35;

}  // namespace

KnobCurve curveFor(int param) noexcept {
  if (param == kTempo) return KnobCurve::SquareRoot;
  if (param == kTom) return KnobCurve::Logarithmic;
  return KnobCurve::Linear;
}

double knobPos(int param, const KnobRange& r, double v) noexcept {
  switch (curveFor(param)) {
    case KnobCurve::Logarithmic: return std::log(v / r.min) / std::log(r.max / r.min);
    case KnobCurve::SquareRoot: return std::sqrt(std::max(0.0, (v - r.min) / (r.max - r.min)));
    case KnobCurve::Linear: break;
  }
  return (v - r.min) / (r.max - r.min);
}

double knobValue(int param, const KnobRange& r, double p) noexcept {
  switch (curveFor(param)) {
    case KnobCurve::Logarithmic: return r.min * std::pow(r.max / r.min, p);
    case KnobCurve::SquareRoot: return r.min + (r.max - r.min) * p * p;
    case KnobCurve::Linear: break;
  }
  return r.min + (r.max - r.min) * p;
}

double shownValue(int param, double paramValue, bool effectiveRead, double effectiveSeconds) noexcept {
  if (param != kTempo) return paramValue;
  return (effectiveRead ? effectiveSeconds : kFallbackSeconds) * 1000.0;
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

bool timeKnobEnabled(double syncParam) noexcept { return std::lround(syncParam) == 0; }

}  // namespace murkett::editor
