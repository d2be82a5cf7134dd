/*
 * Implements the same two loops in scalar, SSE2 and AVX2 with FMA form. convolutionKernelPaths()
 * lists the forms that can run in rising order of preference, and convolutionKernels() takes the
 * last one once and keeps it. In the vector forms, the spectra loops cover 512 bins and leave the
 * last to binScalar(), while the head loops finish leftover outputs with a one-row version of the
 * batched code. Vector loads and stores are the unaligned kind, so buffers need no special
 * alignment.
 */
#include "plugins/umbravel/ConvolutionKernels.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define UMBRAVEL_X86 1
#endif

namespace umbravel {

namespace {

// The AVX2 loop takes 16 taps a step with no remainder code, so this must stay a multiple of 16.
constexpr int kTaps = 512;
constexpr int kBins = 513;

// ---- portable ------------------------------------------------------------------------------

void headScalar(const float* head, const float* x, int n, float* y) noexcept {
  // Reads x up to index n + 510, so the caller must provide n + 511 floats.
  for (int i = 0; i < n; ++i) {
    float acc[8] = {};
    for (int j = 0; j < kTaps; j += 8)
      for (int l = 0; l < 8; ++l) acc[l] += head[j + l] * x[i + j + l];
    y[i] = ((acc[0] + acc[4]) + (acc[1] + acc[5])) + ((acc[2] + acc[6]) + (acc[3] + acc[7]));
  }
}

inline void binScalar(float* accRe, float* accIm, const float* hRe, const float* hIm,
                      const float* xRe, const float* xIm, int b, int count) noexcept {
  float re = accRe[b], im = accIm[b];
  for (int t = 0; t < count; ++t) {
    // Rows of H go up in memory and rows of X go down: for t = 2 and b = 5 the offset is 1026, so
    // H is read at 1031 and X at -1021. The memory before xRe and xIm must hold count - 1 further
    // rows.
    const long o = static_cast<long>(t) * kBins;
    const float hr = hRe[o + b], hi = hIm[o + b], xr = xRe[b - o], xi = xIm[b - o];
    re = re + hr * xr - hi * xi;
    im = im + hr * xi + hi * xr;
  }
  accRe[b] = re;
  accIm[b] = im;
}

void spectraScalar(float* accRe, float* accIm, const float* hRe, const float* hIm,
                   const float* xRe, const float* xIm, int count) noexcept {
  for (int t = 0; t < count; ++t) {
    const long o = static_cast<long>(t) * kBins;
    for (int b = 0; b < kBins; ++b) {
      const float hr = hRe[o + b], hi = hIm[o + b], xr = xRe[b - o], xi = xIm[b - o];
      accRe[b] = accRe[b] + hr * xr - hi * xi;
      accIm[b] = accIm[b] + hr * xi + hi * xr;
    }
  }
}

#ifdef UMBRAVEL_X86

// ---- SSE2 (every x86-64) -------------------------------------------------------------------

inline float sum4(__m128 v) noexcept {
  // Adds the upper pair to the lower, then the two sums: (1, 2, 3, 4) gives 4 and 6, then 10.
  const __m128 hi = _mm_movehl_ps(v, v);
  const __m128 s = _mm_add_ps(v, hi);
  return _mm_cvtss_f32(_mm_add_ss(s, _mm_shuffle_ps(s, s, 1)));
}

template <int R>
inline void headRowsSse(const float* head, const float* x, float* y) noexcept {
  // Each output has its own two accumulators and sees the taps in the same order for any R, so its
  // value does not depend on the batch it falls in; batching only shares the loads of head.
  __m128 a[R][2];
  for (int r = 0; r < R; ++r) a[r][0] = a[r][1] = _mm_setzero_ps();
  for (int j = 0; j < kTaps; j += 8) {
    const __m128 h0 = _mm_loadu_ps(head + j), h1 = _mm_loadu_ps(head + j + 4);
    for (int r = 0; r < R; ++r) {
      a[r][0] = _mm_add_ps(a[r][0], _mm_mul_ps(h0, _mm_loadu_ps(x + r + j)));
      a[r][1] = _mm_add_ps(a[r][1], _mm_mul_ps(h1, _mm_loadu_ps(x + r + j + 4)));
    }
  }
  for (int r = 0; r < R; ++r) y[r] = sum4(_mm_add_ps(a[r][0], a[r][1]));
}

void headSse(const float* head, const float* x, int n, float* y) noexcept {
  int i = 0;
  // For n = 10 this makes two batches of four, then two single rows.
  for (; i + 4 <= n; i += 4) headRowsSse<4>(head, x + i, y + i);
  for (; i < n; ++i) headRowsSse<1>(head, x + i, y + i);
}

void spectraSse(float* accRe, float* accIm, const float* hRe, const float* hIm,
                const float* xRe, const float* xIm, int count) noexcept {
  for (int t = 0; t < count; ++t) {
    const long o = static_cast<long>(t) * kBins;
    const float *hr = hRe + o, *hi = hIm + o, *xr = xRe - o, *xi = xIm - o;
    // A vector step at bin 512 would run past the end of the 513-float accumulators, so
    // binScalar() handles that bin after the rows.
    for (int b = 0; b < kBins - 1; b += 4) {
      const __m128 h0 = _mm_loadu_ps(hr + b), h1 = _mm_loadu_ps(hi + b);
      const __m128 x0 = _mm_loadu_ps(xr + b), x1 = _mm_loadu_ps(xi + b);
      const __m128 re = _mm_add_ps(_mm_loadu_ps(accRe + b), _mm_mul_ps(h0, x0));
      const __m128 im = _mm_add_ps(_mm_loadu_ps(accIm + b), _mm_mul_ps(h0, x1));
      _mm_storeu_ps(accRe + b, _mm_sub_ps(re, _mm_mul_ps(h1, x1)));
      _mm_storeu_ps(accIm + b, _mm_add_ps(im, _mm_mul_ps(h1, x0)));
    }
  }
  binScalar(accRe, accIm, hRe, hIm, xRe, xIm, kBins - 1, count);
}

// ---- AVX2 + FMA (chosen at run time) -------------------------------------------------------

#define UMBRAVEL_AVX2 __attribute__((target("avx2,fma")))

// The target attribute compiles just the functions that carry it for AVX2 and FMA, so they may be
// called only after cpuHasAvx2() returns true.
UMBRAVEL_AVX2 inline float sum8(__m256 v) noexcept {
  const __m128 s = _mm_add_ps(_mm256_castps256_ps128(v), _mm256_extractf128_ps(v, 1));
  const __m128 hi = _mm_movehl_ps(s, s);
  const __m128 t = _mm_add_ps(s, hi);
  return _mm_cvtss_f32(_mm_add_ss(t, _mm_shuffle_ps(t, t, 1)));
}

template <int R>
UMBRAVEL_AVX2 inline void headRowsAvx2(const float* head, const float* x, float* y) noexcept {
  __m256 a[R][2];
  for (int r = 0; r < R; ++r) a[r][0] = a[r][1] = _mm256_setzero_ps();
  for (int j = 0; j < kTaps; j += 16) {
    const __m256 h0 = _mm256_loadu_ps(head + j), h1 = _mm256_loadu_ps(head + j + 8);
    for (int r = 0; r < R; ++r) {
      a[r][0] = _mm256_fmadd_ps(h0, _mm256_loadu_ps(x + r + j), a[r][0]);
      a[r][1] = _mm256_fmadd_ps(h1, _mm256_loadu_ps(x + r + j + 8), a[r][1]);
    }
  }
  for (int r = 0; r < R; ++r) y[r] = sum8(_mm256_add_ps(a[r][0], a[r][1]));
}

UMBRAVEL_AVX2 void headAvx2(const float* head, const float* x, int n, float* y) noexcept {
  int i = 0;
  for (; i + 4 <= n; i += 4) headRowsAvx2<4>(head, x + i, y + i);
  for (; i < n; ++i) headRowsAvx2<1>(head, x + i, y + i);
}

// Row by row: each spectrum and delay-line entry streams once through memory in order, while
// the accumulators stay in the first-level cache.
UMBRAVEL_AVX2 void spectraAvx2(float* accRe, float* accIm, const float* hRe, const float* hIm,
                               const float* xRe, const float* xIm, int count) noexcept {
  for (int t = 0; t < count; ++t) {
    const long o = static_cast<long>(t) * kBins;
    const float *hr = hRe + o, *hi = hIm + o, *xr = xRe - o, *xi = xIm - o;
    for (int b = 0; b < kBins - 1; b += 8) {
      const __m256 h0 = _mm256_loadu_ps(hr + b), h1 = _mm256_loadu_ps(hi + b);
      const __m256 x0 = _mm256_loadu_ps(xr + b), x1 = _mm256_loadu_ps(xi + b);
      const __m256 re = _mm256_loadu_ps(accRe + b), im = _mm256_loadu_ps(accIm + b);
      _mm256_storeu_ps(accRe + b, _mm256_fnmadd_ps(h1, x1, _mm256_fmadd_ps(h0, x0, re)));
      _mm256_storeu_ps(accIm + b, _mm256_fmadd_ps(h1, x0, _mm256_fmadd_ps(h0, x1, im)));
    }
  }
  binScalar(accRe, accIm, hRe, hIm, xRe, xIm, kBins - 1, count);
}

bool cpuHasAvx2() noexcept {
  // Makes the query valid even when the first use comes from a static initialiser.
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
}

constexpr ConvolutionKernels kPortable{"sse2", headSse, spectraSse};
constexpr ConvolutionKernels kAvx2{"avx2+fma", headAvx2, spectraAvx2};

#else

constexpr ConvolutionKernels kPortable{"scalar", headScalar, spectraScalar};

#endif

}  // namespace

int convolutionKernelPaths(const ConvolutionKernels* out[], int capacity) noexcept {
  int count = 0;
  auto add = [&](const ConvolutionKernels& k) {
    // Counts each path but writes only those that fit: with capacity 2 and three paths, two are
    // written and 2 is returned.
    if (count < capacity) out[count] = &k;
    ++count;
  };
#ifdef UMBRAVEL_X86
  // Static, since the caller is given a pointer that must outlive this call.
  static constexpr ConvolutionKernels kScalar{"scalar", headScalar, spectraScalar};
  add(kScalar);
  add(kPortable);
  if (cpuHasAvx2()) add(kAvx2);
#else
  add(kPortable);
#endif
  return count < capacity ? count : capacity;
}

const ConvolutionKernels& convolutionKernels() noexcept {
  // Initialised once, thread-safely, by the language's rules for local statics. At least one path
  // and at most three are listed, so n - 1 is a valid index and four slots suffice.
  static const ConvolutionKernels* chosen = [] {
    const ConvolutionKernels* paths[4];
    const int n = convolutionKernelPaths(paths, 4);
    return paths[n - 1];
  }();
  return *chosen;
}

}  // namespace umbravel
