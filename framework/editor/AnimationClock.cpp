/*
 * Measures the bounded time between ticks, with all state in one stored timestamp.
 */
#include "framework/editor/AnimationClock.h"

#include <algorithm>
#include <cmath>

namespace vorlano::editor {

double tickSeconds(double now, double last) noexcept {
  if (last == 0 || !std::isfinite(now) || !std::isfinite(last)) return 0;
  // From 10.0 to 10.5 gives 0.1; a clock running backwards gives 0.
  return std::clamp(now - last, 0.0, kMaxTickSeconds);
}

double motionRate(bool reduceMotion) noexcept { return reduceMotion ? kReducedMotionRate : 1.0; }

double AnimationClock::elapsed(double now) noexcept {
  const double dt = tickSeconds(now, last);
  last = now;
  return dt;
}

}  // namespace vorlano::editor
