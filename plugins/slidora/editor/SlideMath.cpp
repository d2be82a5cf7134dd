/*
 * Converts between pitch, strip position and property value; slidePitch clamps before it calls
 * softSnap, whose fixed points at whole notes keep the result within the strip.
 */
#include "plugins/slidora/editor/SlideMath.h"

#include <algorithm>
#include <cmath>

namespace slidora::editor {

double slideX(double pitch, double width) noexcept {
  return kSlideMargin + (pitch - kSlideLow) / (kSlideHigh - kSlideLow) * (width - 2 * kSlideMargin);
}

double softSnap(double pitch) noexcept {
  const double n = std::round(pitch);  // halves away from zero
  const double d = pitch - n;
  if (d == 0) return n;
  // At d = ±0.5 the offset stays 0.5, so the curve meets itself midway between two notes.
  return n + std::copysign(0.5 * std::pow(2 * std::fabs(d), 2.2), d);
}

double slidePitch(double x, double width, bool free) noexcept {
  const double span = width - 2 * kSlideMargin;
  double p = span > 0 ? kSlideLow + (kSlideHigh - kSlideLow) * (x - kSlideMargin) / span : kSlideLow;
  p = std::clamp(p, kSlideLow, kSlideHigh);
  return free ? p : softSnap(p);
}

uint32_t slideValue(double pitch) noexcept {
  // Written negated so that NaN also gives 0, the release value.
  if (!(pitch > 0)) return 0;
  return uint32_t(std::min(std::round(100 * pitch), 4294967295.0));
}

double markerLeft(double x, double width) noexcept {
  if (x < 14) return 3;
  return std::min(x, width - 14) - 11;
}

}  // namespace slidora::editor
