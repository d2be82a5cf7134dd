// LineMath: the small pieces of arithmetic that the effect blocks (Delay, Shifter, Reverb,
// Flanger) share: reading a float ring behind its write index, wrapping a phase into [0, 1),
// guarding what is stored into a line, and the range of sample rates a block sizes itself for.
//
// Plain inline functions without state; any thread may call them. They sit on the per-sample
// path, so they neither allocate nor branch more than a select.
#pragma once

#include <cfloat>
#include <cmath>
#include <cstddef>

#include "framework/component/StreamRates.h"

namespace fx {

// Sample rates a block sizes its lines for: the range the component accepts for its streams.
// Anything else (including a NaN or a negative rate handed to prepare directly) is brought into
// it, so a bad rate can never size a line wrongly or overflow a length.
inline constexpr double kMinSampleRate = vorlano::kMinStreamRate;
inline constexpr double kMaxSampleRate = vorlano::kMaxStreamRate;
inline constexpr double kDefaultSampleRate = 48000.0;

inline double usableSampleRate(double rate) noexcept {
  if (rate >= kMinSampleRate) return rate <= kMaxSampleRate ? rate : kMaxSampleRate;
  return rate < kMinSampleRate ? kMinSampleRate : kDefaultSampleRate;  // NaN: the default
}

// The fractional part of x, always in [0, 1): a value that rounds up to 1, an infinity or a NaN
// gives 0, so a phase stays a valid fraction of a line whatever the caller's ratio or rate.
inline double wrapUnit(double x) noexcept {
  const double f = x - std::floor(x);
  return f < 1.0 ? f : 0.0;
}

// The value of a ring of `size` floats `behind` samples before position `writePos`, linearly
// interpolated between the two neighbouring samples. Requires size ≥ 2 and 0 ≤ behind < size
// (every caller's delay is bounded below its line length); positions wrap around the ring.
inline double readBehind(const float* line, std::size_t size, double writePos,
                         double behind) noexcept {
  double pos = writePos - behind;
  if (pos < 0.0) pos += static_cast<double>(size);
  std::size_t i0 = static_cast<std::size_t>(pos);
  const double frac = pos - static_cast<double>(i0);
  if (i0 >= size) i0 -= size;  // pos == size after rounding
  const std::size_t i1 = i0 + 1 == size ? 0 : i0 + 1;
  return line[i0] * (1.0 - frac) + line[i1] * frac;
}

// What a block stores into one of its float lines: the value itself, or 0 when it is not finite
// or too large for a float. Stored state can then never turn into an infinity or a NaN that
// would circulate until the next reset.
inline float storable(double v) noexcept {
  return std::fabs(v) <= FLT_MAX ? static_cast<float>(v) : 0.0f;  // false for NaN
}

// As storable, and also 0 below `floor` in magnitude, so that a decaying recirculation ends in
// exact zeros instead of settling on subnormal numbers.
inline float storableFlushed(double v, double floor) noexcept {
  const double m = std::fabs(v);
  return m >= floor && m <= FLT_MAX ? static_cast<float>(v) : 0.0f;
}

// A double state flushed to 0 below `floor` in magnitude.
inline double flushed(double v, double floor) noexcept {
  return std::fabs(v) < floor ? 0.0 : v;
}

}  // namespace fx
