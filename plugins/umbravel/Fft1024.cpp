/*
 * Runs an in-place radix-2 transform: inputs are put in bit-reversed order, then merged in ten
 * stages of doubling length with twiddles from the shared tables. splitPair() uses the symmetry of
 * real signals' spectra to separate two signals sent through one transform.
 */
#include "plugins/umbravel/Fft1024.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace umbravel {

Fft1024::Fft1024() noexcept {
  for (int k = 0; k < 512; ++k) {
    const double angle = 2.0 * std::numbers::pi * k / kSize;
    cos[k] = static_cast<float>(std::cos(angle));
    sin[k] = static_cast<float>(-std::sin(angle));
  }
  for (int i = 0; i < kSize; ++i) {
    int r = 0;
    // Index 1 maps to 512 and 3 to 768.
    for (int bit = 0; bit < 10; ++bit) r |= ((i >> bit) & 1) << (9 - bit);
    rev[i] = r;
  }
}

const Fft1024& Fft1024::tables() noexcept {
  static const Fft1024 instance;
  return instance;
}

void Fft1024::forward(float* re, float* im) const noexcept {
  for (int i = 0; i < kSize; ++i) {
    const int r = rev[i];
    // Each pair is swapped once; a second swap would undo it.
    if (r > i) {
      std::swap(re[i], re[r]);
      std::swap(im[i], im[r]);
    }
  }
  // Length-2 butterflies need no twiddle.
  for (int i = 0; i < kSize; i += 2) {
    const float ar = re[i], ai = im[i], br = re[i + 1], bi = im[i + 1];
    re[i] = ar + br;
    im[i] = ai + bi;
    re[i + 1] = ar - br;
    im[i + 1] = ai - bi;
  }
  // len * step stays 1024, so j * step stays below 512: at len 8 the entries are 0, 128, 256 and
  // 384.
  for (int len = 4, step = 256; len <= kSize; len <<= 1, step >>= 1) {
    const int half = len >> 1;
    for (int start = 0; start < kSize; start += len) {
      float* r0 = re + start;
      float* i0 = im + start;
      float* r1 = r0 + half;
      float* i1 = i0 + half;
      for (int j = 0; j < half; ++j) {
        const float wr = cos[j * step], wi = sin[j * step];
        const float tr = wr * r1[j] - wi * i1[j];
        const float ti = wr * i1[j] + wi * r1[j];
        r1[j] = r0[j] - tr;
        i1[j] = i0[j] - ti;
        r0[j] += tr;
        i0[j] += ti;
      }
    }
  }
}

void Fft1024::splitPair(const float* zr, const float* zi, float* re0, float* im0, float* re1,
                        float* im1) noexcept {
  for (int k = 0; k <= kSize / 2; ++k) {
    // The mask sends k = 0 to itself rather than to 1024, one past the end.
    const int nk = (kSize - k) & (kSize - 1);
    re0[k] = (zr[k] + zr[nk]) / 2;
    im0[k] = (zi[k] - zi[nk]) / 2;
    re1[k] = (zi[k] + zi[nk]) / 2;
    im1[k] = -(zr[k] - zr[nk]) / 2;
  }
}

}  // namespace umbravel
