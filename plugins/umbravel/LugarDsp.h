// Small per-sample pieces of the room reverb's signal path around the convolution: one-pole
// smoothing, the fractional ring read used by the pre-delay and the wobble, and the
// topology-preserving state-variable filter. Plain inline functions with no state of their own;
// the engine (audio thread) and the tests call them directly.
#pragma once

#include <cmath>
#include <numbers>

namespace umbravel {

// One step of a one-pole glide: x moves toward t by (1 − c).
inline double glide(double x, double t, double c) noexcept { return x + (t - x) * (1.0 - c); }

// Index `i` taken around a ring of `size` samples (i may be any distance below 0 or above size).
inline int wrap(long i, int size) noexcept {
  long r = i % size;
  return static_cast<int>(r < 0 ? r + size : r);
}

// Catmull-Rom reading `delay` samples behind the sample just written at `write` (delay ≥ 1,
// below the ring size minus 2). Single precision, as the rest of the ring.
inline float ringRead(const float* ring, int size, int write, double delay) noexcept {
  const long i0 = static_cast<long>(delay);
  const float f = static_cast<float>(delay - static_cast<double>(i0));
  const float p0 = ring[wrap(write - i0 + 1, size)];
  const float p1 = ring[wrap(write - i0, size)];
  const float p2 = ring[wrap(write - i0 - 1, size)];
  const float p3 = ring[wrap(write - i0 - 2, size)];
  return p1 + 0.5f * f *
                  (p2 - p0 + f * (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3 +
                                  f * (3.0f * (p1 - p2) + p3 - p0)));
}

// Coefficients of a state-variable filter at cut-off f (limited to 0.45 fs).
struct Svf {
  double g = 0, k = 1.41421356, a = 1;
};

inline Svf svf(double f, double fs) noexcept {
  Svf s;
  s.g = std::tan(std::fmin(0.45 * fs, f) * std::numbers::pi / fs);
  s.a = 1.0 / (1.0 + s.g * (s.g + s.k));
  return s;
}

struct SvfOut {
  double hp, lp;
};

// One sample through the filter; state[0], state[1] are its two integrators.
inline SvfOut svfStep(const Svf& c, double v, double* state) noexcept {
  const double hp = (v - (c.g + c.k) * state[0] - state[1]) * c.a;
  const double bp = c.g * hp + state[0];
  const double lp = c.g * bp + state[1];
  state[0] = c.g * hp + bp;
  state[1] = c.g * bp + lp;
  return {hp, lp};
}

}  // namespace umbravel
