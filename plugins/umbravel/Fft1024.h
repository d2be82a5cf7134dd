// The one 1024-point complex transform of the room reverb: the engine uses it for its
// overlap-save partitions and `monta` for the response spectra, so both sides see the same
// numbers. The tables are built once per process on first use (thread-safe static) and are
// read-only afterwards; any thread may call `forward` on its own buffers.
#pragma once

#include <cstdint>

namespace umbravel {

struct Fft1024 {
  static constexpr int kSize = 1024;

  float cos[512];    // cos(2πk/1024)
  float sin[512];    // −sin(2πk/1024): the forward kernel's imaginary part
  int32_t rev[1024]; // 10-bit bit reversal of each index

  // The process-wide tables.
  static const Fft1024& tables() noexcept;

  // In place: X[b] = Σ x[n]·e^(−i·2πbn/1024), unscaled. The inverse is the same call on the
  // swapped pair (real ↔ imaginary), then swapped back.
  void forward(float* re, float* im) const noexcept;

  // Bins 0 to 512 of the two real signals packed in one transform (first as the real part,
  // second as the imaginary part), each written to its own real and imaginary arrays.
  static void splitPair(const float* zr, const float* zi, float* re0, float* im0, float* re1,
                        float* im1) noexcept;

 private:
  Fft1024() noexcept;
};

}  // namespace umbravel
