// The waveshapers of the amplifier chain and the arithmetic around them: effective drive, the
// drive gain and curve of each distortion model, the amplifier models' gains and curves, the
// automatic make-up measured on a fixed test sine, the clean-to-distorted share, the "Robô"
// sample-and-hold rate and the final soft limiter.
//
// Pure functions of their arguments (the test sine is a table built at load);
// the engine calls them per chunk or per sub-sample on the render thread.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "plugins/hotvorlano/Biquad.h"

namespace hotvorlano {

// ---- distortion ("Distorção": 0 "Válvula", 1 "Fuzz", 2 "Dobra", 3 "Robô") -----------------------

// HOT at 100 % moves the drive three quarters of the way to full.
inline double effectiveDrive(double drive, double hot) noexcept { return drive + (1.0 - drive) * 0.75 * hot; }

inline double distDrive(int32_t model, double driveEff) noexcept {
  switch (model) {
    case 1: return 3.0 * std::pow(10.0, 2.2 * driveEff);
    case 2: return 1.5 * std::pow(10.0, 1.35 * driveEff);
    case 3: return 1.0 + 4.0 * driveEff;
    default: return std::pow(10.0, 2.0 * driveEff);
  }
}

// Quantisation levels of "Robô": 128 at no drive down to 2 at full drive.
inline double robotLevels(double v) noexcept { return std::exp2(7.0 - 6.0 * v); }

// S(x) of a distortion model; `levels` is robotLevels of the drive ("Robô" only).
inline double distShape(int32_t model, double x, double levels) noexcept {
  switch (model) {
    case 1: {
      const double y = x / std::sqrt(std::sqrt(x * x * x * x + 1.0));
      return y + 0.4 * std::fabs(y);
    }
    case 2: return std::sin(x * (kPi / 2.0));
    case 3: return std::round(std::tanh(x) * levels) / levels;  // halves away from zero
    default: return std::tanh(x + 0.25) - 0.244918662;
  }
}

// The stage blends towards the clean signal below 8 % effective drive (smoothstep).
inline double distWetShare(double driveEff) noexcept {
  const double t = std::clamp(driveEff / 0.08, 0.0, 1.0);
  return t * t * (3.0 - 2.0 * t);
}

// The "Robô" hold advances at 26 kHz × 0.055^drive, per sub-sample at the 4× rate, at most 1.
inline double robotHoldRate(double driveSmooth, double sampleRate) noexcept {
  return std::min(std::pow(0.055, driveSmooth) * 26000.0 / (4.0 * sampleRate), 1.0);
}

// ---- amplifier ("Ampli": 0 "Desligado", 1 "Limpo", 2 "Crunch", 3 "Pesado", 4 "Radinho") -----------

inline constexpr double kTightHz[5] = {20, 30, 75, 120, 220};
inline constexpr double kAmpModelGain[5] = {1, 1.6, 9, 22, 7};

inline double ampGain(int32_t model, double hot) noexcept {
  return model == 0 ? 1.0 : (1.0 + 2.5 * hot) * kAmpModelGain[model];
}

// A(x) of an amplifier model; model 0 is the identity.
inline double ampShape(int32_t model, double x) noexcept {
  switch (model) {
    case 1: return std::tanh(x);
    case 2: return std::tanh(x + 0.35) - 0.336375544;
    case 3: return std::tanh(5.0 * (std::tanh(x + 0.2) - 0.19737532));
    case 4: return std::clamp(x + 0.3, -0.6, 1.0) - 0.3;  // hard and asymmetric: -0.9 to 0.7
    default: return x;
  }
}

// ---- levelling -------------------------------------------------------------------------------------

// One period of a 0.14-amplitude sine in 32 samples, half a step off zero. Built while the
// library loads, not on first use: the first use is a render, which must neither build a table
// nor wait behind another instance's first render building it.
inline const std::array<double, 32> kTestSine = [] {
  std::array<double, 32> w{};
  for (int i = 0; i < 32; ++i) w[size_t(i)] = 0.14 * std::sin(2.0 * kPi * (i + 0.5) / 32.0);
  return w;
}();

// The make-up gain that gives the shaped test sine the clean one's AC level (its DC does not
// count); `shape` maps a test-sine sample to the shaper's output at the gain it captures. The
// variance floor bounds the gain (about 31.3) when the output is nearly constant.
template <class F>
double levelling(F&& shape) noexcept {
  double sum = 0.0, squares = 0.0;
  for (double x : kTestSine) {
    const double s = shape(x);
    sum += s;
    squares += s * s;
  }
  const double mean = sum / 32.0;
  const double variance = std::max(squares / 32.0 - mean * mean, 1e-5);
  return 0.09899494936611665 / std::sqrt(variance);  // 0.14 / √2, the clean sine's RMS
}

// ---- soft limit ------------------------------------------------------------------------------------

// Unchanged up to 0.7, then bent smoothly so the result stays below 0.99.
inline double softLimit(double z) noexcept {
  const double m = std::fabs(z);
  if (m <= 0.7) return z;
  return std::copysign(0.7 + 0.29 * std::tanh((m - 0.7) / 0.29), z);
}

}  // namespace hotvorlano
