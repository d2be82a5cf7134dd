// The arithmetic of the amplifier's flanger (between the distortion and the amplifier): its
// amount and feedback as HOT pushes them, the sweep depth, the modulated delay with the random
// wander, the jitter generator and the four-point read of the line.
//
// Pure functions; the engine calls the per-chunk ones once per chunk and the rest per frame on the
// render thread.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "plugins/hotvorlano/Biquad.h"

namespace hotvorlano {

inline double flangerAmount(double flanger, double hot) noexcept { return flanger + (1.0 - flanger) * 0.7 * hot; }

// HOT pushes the feedback further in its own sign.
inline double flangerFeedback(double feedback, double hot) noexcept {
  return std::clamp(feedback >= 0.0 ? feedback + 0.5 * hot : feedback - 0.5 * hot, -0.95, 0.95);
}

// Sweep depth in seconds: 6.5 ms unless the line is shorter.
inline double flangerDepth(int32_t lineLength, double rate) noexcept {
  return std::min(0.3 * lineLength / rate, 0.0065);
}

// The modulated delay in samples for a channel whose sweep stands at `phase` (0 to 1), kept
// where the four-point read stays inside the line.
inline double flangerDelay(double phase, double amount, double depth, double jitter, double heat,
                           double rate, int32_t lineLength) noexcept {
  const double l = 0.5 - 0.5 * std::cos(2.0 * kPi * phase);
  const double seconds = 0.0004 + (0.35 + 0.65 * amount) * depth * l * l + (1.0 + jitter) * 0.0006 * heat;
  return std::clamp(seconds * rate, 2.0, double(lineLength - 4));
}

// The jitter's linear congruential generator and the value in [-1, 1) it gives.
inline uint32_t nextSeed(uint32_t seed) noexcept { return seed * 1664525u + 1013904223u; }
inline double jitterValue(uint32_t seed) noexcept { return double(seed >> 8) * 0x1p-23 - 1.0; }

inline double catmullRom(double ym1, double y0, double y1, double y2, double t) noexcept {
  return y0 + 0.5 * t *
                  ((y1 - ym1) + t * ((2.0 * ym1 - 5.0 * y0 + 4.0 * y1 - y2) + t * (3.0 * (y0 - y1) + y2 - ym1)));
}

}  // namespace hotvorlano
