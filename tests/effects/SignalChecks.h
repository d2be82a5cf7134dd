// Measurements the effect-block tests share: the strongest frequency of a recorded stretch,
// and checks that a block's stored state is free of subnormal numbers or exactly zero.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

namespace vorlano::test {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The two outputs of a block, sample by sample.
struct Stereo {
  std::vector<double> left, right;
};

// Hann-windowed power of `x` at `hz` (Goertzel).
inline double powerAt(const std::vector<double>& x, double hz, double sampleRate) {
  const double w = 2.0 * std::numbers::pi * hz / sampleRate;
  const double k = 2.0 * std::cos(w);
  double s1 = 0.0, s2 = 0.0;
  const double n = static_cast<double>(x.size());
  for (std::size_t i = 0; i < x.size(); ++i) {
    const double hann = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * i / (n - 1.0));
    const double s0 = x[i] * hann + k * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  return s1 * s1 + s2 * s2 - k * s1 * s2;
}

// The frequency between lo and hi (scanned in 0.5 Hz steps) where `x` is strongest.
inline double strongestFrequency(const std::vector<double>& x, double sampleRate, double lo,
                                 double hi) {
  double best = lo, bestPower = -1.0;
  for (double hz = lo; hz <= hi; hz += 0.5) {
    const double p = powerAt(x, hz, sampleRate);
    if (p > bestPower) bestPower = p, best = hz;
  }
  return best;
}

inline bool isSubnormal(double v) { return std::fpclassify(v) == FP_SUBNORMAL; }

inline std::size_t countSubnormal(const std::vector<float>& line) {
  std::size_t n = 0;
  for (float v : line) n += std::fpclassify(v) == FP_SUBNORMAL;
  return n;
}

inline bool allZero(const std::vector<float>& line) {
  for (float v : line)
    if (v != 0.0f) return false;
  return true;
}

// Uniform noise in [-amplitude, amplitude) from a fixed seed, so every run is the same.
class Noise {
 public:
  explicit Noise(double amplitude, uint32_t seed = 1234) : dist_(-amplitude, amplitude), rng_(seed) {}
  double operator()() { return dist_(rng_); }

 private:
  std::uniform_real_distribution<double> dist_;
  std::mt19937 rng_;
};

}  // namespace vorlano::test
