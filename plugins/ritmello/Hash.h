// The 32-bit counter hash behind all of the instrument's repeatable randomness: the sequencer's
// per-step humanising and mutations, and the random grooves. Plain functions, any thread.
#pragma once

#include <cstdint>

namespace ritmello {

// Wrapping 32-bit arithmetic throughout.
constexpr uint32_t hash32(uint32_t x) noexcept {
  x ^= x >> 15;
  x *= 0x2C1B3C6Du;
  x ^= x >> 12;
  x *= 0x297A2D39u;
  x ^= x >> 15;
  return x;
}

// The hash as a number in [0, 1).
constexpr double unit32(uint32_t x) noexcept { return double(hash32(x)) / 4294967296.0; }

}  // namespace ritmello
