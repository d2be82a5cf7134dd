// The building blocks of the trombone's recordings generator: sine, cosine and exponential
// written with additions and multiplications only (so every IEEE-754 machine computes the same
// samples, whatever its maths library picks at run time), a seeded noise source, resonant
// filters, a band-limited harmonic oscillator and a few envelope shapes.
//
// Build-time code: the generator and its test call these on one thread; nothing here is used by
// the plug-in itself.
#pragma once

#include <cmath>
#include <cstdint>

namespace slidora::sintese {

inline constexpr double kRate = 48000.0;
inline constexpr double kPi = 3.14159265358979323846;

// sin(2π · turns).
inline double sinTurns(double turns) noexcept {
  double x = turns - std::floor(turns + 0.5);  // [-0.5, 0.5]
  if (x > 0.25) x = 0.5 - x;
  if (x < -0.25) x = -0.5 - x;
  const double a = 2.0 * kPi * x;  // |a| ≤ π/2: the Taylor series to a^19 is exact to 1e-16
  const double a2 = a * a;
  double term = a, sum = a;
  for (int n = 3; n <= 19; n += 2) {
    term *= -a2 / (double(n - 1) * double(n));
    sum += term;
  }
  return sum;
}

inline double cosTurns(double turns) noexcept { return sinTurns(turns + 0.25); }

// e^x for |x| < 700.
inline double expD(double x) noexcept {
  constexpr double kLn2Hi = 0.693147180369123816490;   // exactly representable upper bits
  constexpr double kLn2Lo = 1.90821492927058770002e-10;
  const double k = std::floor(x / 0.69314718055994530942 + 0.5);
  const double r = (x - k * kLn2Hi) - k * kLn2Lo;  // |r| ≤ 0.35
  double term = 1.0, sum = 1.0;
  for (int n = 1; n <= 16; ++n) {
    term *= r / n;
    sum += term;
  }
  return std::ldexp(sum, static_cast<int>(k));
}

inline double exp2D(double x) noexcept { return expD(x * 0.69314718055994530942); }

// Frequency in Hz of a fractional MIDI note.
inline double hzOf(double note) noexcept { return 440.0 * exp2D((note - 69.0) / 12.0); }

// A seeded 32-bit linear congruential generator.
struct Ruido {
  uint32_t state;
  double uniform() noexcept {  // [0, 1)
    state = state * 1664525u + 1013904223u;
    return static_cast<double>(state) * 0x1p-32;
  }
  double bipolar() noexcept { return 2.0 * uniform() - 1.0; }
  // Roughly Gaussian with unit variance (sum of four uniforms).
  double gauss() noexcept {
    return (uniform() + uniform() + uniform() + uniform() - 2.0) * 1.7320508075688772;
  }
};

// A biquad section (direct form I).
struct Biquad {
  double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;

  double run(double x) noexcept {
    const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }
  // Band-pass with 0 dB at its centre.
  void bandPass(double hz, double q) noexcept {
    const double s = sinTurns(hz / kRate), c = cosTurns(hz / kRate);
    const double alpha = s / (2.0 * q), a0 = 1.0 + alpha;
    b0 = alpha / a0;
    b1 = 0;
    b2 = -alpha / a0;
    a1 = -2.0 * c / a0;
    a2 = (1.0 - alpha) / a0;
  }
  void lowPass(double hz, double q) noexcept {
    const double s = sinTurns(hz / kRate), c = cosTurns(hz / kRate);
    const double alpha = s / (2.0 * q), a0 = 1.0 + alpha;
    b0 = (1.0 - c) / 2.0 / a0;
    b1 = (1.0 - c) / a0;
    b2 = b0;
    a1 = -2.0 * c / a0;
    a2 = (1.0 - alpha) / a0;
  }
  void highPass(double hz, double q) noexcept {
    const double s = sinTurns(hz / kRate), c = cosTurns(hz / kRate);
    const double alpha = s / (2.0 * q), a0 = 1.0 + alpha;
    b0 = (1.0 + c) / 2.0 / a0;
    b1 = -(1.0 + c) / a0;
    b2 = b0;
    a1 = -2.0 * c / a0;
    a2 = (1.0 - alpha) / a0;
  }
};

// ln x for x > 0.
inline double logD(double x) noexcept {
  int e = 0;
  double m = std::frexp(x, &e);  // x = m · 2^e, m in [0.5, 1)
  if (m < 0.70710678118654752) {
    m *= 2.0;
    --e;
  }
  const double z = (m - 1.0) / (m + 1.0), z2 = z * z;  // |z| ≤ 0.172
  double term = z, sum = z;
  for (int n = 3; n <= 23; n += 2) {
    term *= z2;
    sum += term / n;
  }
  return e * 0.69314718055994530942 + 2.0 * sum;
}

inline double powD(double a, double b) noexcept { return expD(b * logD(a)); }

// The most harmonics a weight table holds.
inline constexpr int kMaxHarmonics = 512;

// Σ weights[h-1] · rolloff^(h-1) · sin(2π h phase) for h = 1 .. min(count, topHz / f0). The
// sines come from one sine and one cosine by the Chebyshev recurrence.
inline double harmonicSum(double phase, double f0, const double* weights, int count,
                          double rolloff, double topHz) noexcept {
  int top = static_cast<int>(topHz / f0);
  if (top > count) top = count;
  if (top < 1) return 0.0;
  const double c2 = 2.0 * cosTurns(phase);
  double sPrev = 0.0, s = sinTurns(phase), r = 1.0, sum = 0.0;
  for (int h = 0; h < top; ++h) {
    sum += weights[h] * r * s;
    const double next = c2 * s - sPrev;
    sPrev = s;
    s = next;
    r *= rolloff;
  }
  return sum;
}

// Weights h^-tilt for h = 1 .. count.
inline void tiltWeights(double tilt, double* weights, int count) noexcept {
  for (int h = 1; h <= count; ++h) weights[h - 1] = expD(-tilt * logD(h));
}

// 0 → 1 with zero slope at both ends over x in [0, 1] (clamped outside).
inline double smooth(double x) noexcept {
  if (x <= 0) return 0;
  if (x >= 1) return 1;
  return x * x * (3.0 - 2.0 * x);
}

// A bump sin²(π x) over x in [0, 1], 0 outside.
inline double bump(double x) noexcept {
  if (x <= 0 || x >= 1) return 0;
  const double s = sinTurns(0.5 * x);
  return s * s;
}

// Rises over `in` seconds, holds, and falls to exactly 0 over the last `out` seconds of `length`.
inline double fades(double t, double length, double in, double out) noexcept {
  return smooth(t / in) * smooth((length - t) / out);
}

}  // namespace slidora::sintese
