// The editors' animation clock: how much animation time one panel tick adds. The panel's timer is
// the only clock; every moving part of a stage is a function of the time this clock accumulates.
//
// A tick adds the media time elapsed since the previous tick, but never more than 0.1 s (a stalled
// main thread or a hidden window jumps the picture by at most that), nothing on the first tick,
// and only 8 % of it while the system asks to reduce motion.
//
// Plain value and functions; the owning panel's thread (main).
#pragma once

namespace vorlano::editor {

constexpr double kMaxTickSeconds = 0.1;
constexpr double kReducedMotionRate = 0.08;

// Seconds since `last` (0 when `last` is 0: no tick yet), at most kMaxTickSeconds, never negative.
double tickSeconds(double now, double last) noexcept;

// 1, or kReducedMotionRate under reduced motion.
double motionRate(bool reduceMotion) noexcept;

struct AnimationClock {
  double last = 0;  // media time of the previous tick, 0 before the first

  // The raw tick (tickSeconds) for `now`, which becomes the previous tick.
  double elapsed(double now) noexcept;
  // elapsed(now) × motionRate(reduceMotion): the animation time this tick adds.
  double step(double now, bool reduceMotion) noexcept { return elapsed(now) * motionRate(reduceMotion); }
};

}  // namespace vorlano::editor
