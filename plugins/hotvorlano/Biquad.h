// Biquad: the second-order filter every stage of the amplifier uses (tight high-pass, tone stack,
// cabinet), its transposed-direct-form-II step and the audio-EQ-cookbook designs.
//
// Coefficients are plain values, normalised by a0; the two states belong to whoever runs the
// filter (one pair per channel and filter). Pure functions: any thread may call them, and tick()
// runs on the render thread without allocating or branching beyond its flushes.
#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>

namespace hotvorlano {

inline constexpr double kPi = std::numbers::pi;

struct Biquad {
  double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;  // pass-through by default

  // One sample; once both states fall below 1e-20 in magnitude they become 0 together (no
  // subnormal arithmetic in long silences). Zeroing one alone while the other still rings feeds
  // the filter a little error every sample, which can keep a resonance going for ever.
  double tick(double x, double (&s)[2]) const noexcept {
    const double y = b0 * x + s[0];
    const double s1 = b1 * x - a1 * y + s[1];
    const double s2 = b2 * x - a2 * y;
    const bool tiny = std::fabs(s1) < 1e-20 && std::fabs(s2) < 1e-20;
    s[0] = tiny ? 0.0 : s1;
    s[1] = tiny ? 0.0 : s2;
    return y;
  }
};

// A design frequency brought below 0.45 of the rate, so that every design stays stable at low rates.
inline double designHz(double hz, double rate) noexcept { return std::min(hz, 0.45 * rate); }

struct Angle {
  double cosW, sinW;
};
inline Angle angle(double hz, double rate) noexcept {
  const double w = 2.0 * kPi * designHz(hz, rate) / rate;
  return {std::cos(w), std::sin(w)};
}

inline Biquad normalised(double b0, double b1, double b2, double a0, double a1, double a2) noexcept {
  return {b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0};
}

inline Biquad highPass(double hz, double rate, double q) noexcept {
  const Angle w = angle(hz, rate);
  const double alpha = w.sinW / (2.0 * q);
  return normalised((1.0 + w.cosW) / 2.0, -(1.0 + w.cosW), (1.0 + w.cosW) / 2.0, 1.0 + alpha,
                    -2.0 * w.cosW, 1.0 - alpha);
}

inline Biquad lowPass(double hz, double rate, double q) noexcept {
  const Angle w = angle(hz, rate);
  const double alpha = w.sinW / (2.0 * q);
  return normalised((1.0 - w.cosW) / 2.0, 1.0 - w.cosW, (1.0 - w.cosW) / 2.0, 1.0 + alpha,
                    -2.0 * w.cosW, 1.0 - alpha);
}

// `a` is the cookbook's A = 10^(gain dB / 40); at a = 1 the filter is exactly pass-through.
inline Biquad peaking(double hz, double rate, double q, double a) noexcept {
  const Angle w = angle(hz, rate);
  const double alpha = w.sinW / (2.0 * q);
  return normalised(1.0 + alpha * a, -2.0 * w.cosW, 1.0 - alpha * a, 1.0 + alpha / a,
                    -2.0 * w.cosW, 1.0 - alpha / a);
}

inline double gainA(double db) noexcept { return std::pow(10.0, db / 40.0); }

// Shelves with slope 1 (α = sin w / √2); at 0 dB exactly pass-through.
inline Biquad lowShelf(double hz, double rate, double db) noexcept {
  const Angle w = angle(hz, rate);
  const double a = gainA(db);
  const double k = 2.0 * std::sqrt(a) * (w.sinW / std::sqrt(2.0));
  return normalised(a * ((a + 1.0) - (a - 1.0) * w.cosW + k), 2.0 * a * ((a - 1.0) - (a + 1.0) * w.cosW),
                    a * ((a + 1.0) - (a - 1.0) * w.cosW - k), (a + 1.0) + (a - 1.0) * w.cosW + k,
                    -2.0 * ((a - 1.0) + (a + 1.0) * w.cosW), (a + 1.0) + (a - 1.0) * w.cosW - k);
}

inline Biquad highShelf(double hz, double rate, double db) noexcept {
  const Angle w = angle(hz, rate);
  const double a = gainA(db);
  const double k = 2.0 * std::sqrt(a) * (w.sinW / std::sqrt(2.0));
  return normalised(a * ((a + 1.0) + (a - 1.0) * w.cosW + k), -2.0 * a * ((a - 1.0) + (a + 1.0) * w.cosW),
                    a * ((a + 1.0) + (a - 1.0) * w.cosW - k), (a + 1.0) - (a - 1.0) * w.cosW + k,
                    2.0 * ((a - 1.0) - (a + 1.0) * w.cosW), (a + 1.0) - (a - 1.0) * w.cosW - k);
}

}  // namespace hotvorlano
