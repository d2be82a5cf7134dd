// Measuring a recorded or rendered tone the way an ear with a tuner would: its fundamental by
// normalised autocorrelation around an expected frequency, refined between lags by a parabola.
#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

namespace vorlano::test {

// The fundamental of x (at `rate`) within ±3 semitones of `expectedHz`.
inline double estimateHz(const std::vector<double>& x, double rate, double expectedHz) {
  const double period = rate / expectedHz;
  const int lo = int(period / 1.19) - 1, hi = int(period * 1.19) + 2;
  const size_t n = x.size() - size_t(hi) - 1;
  auto r = [&](int lag) {
    double xy = 0, xx = 0, yy = 0;
    for (size_t i = 0; i < n; ++i) {
      xy += x[i] * x[i + size_t(lag)];
      xx += x[i] * x[i];
      yy += x[i + size_t(lag)] * x[i + size_t(lag)];
    }
    return xy / std::sqrt(xx * yy + 1e-30);
  };
  int best = lo;
  double bestR = -2;
  std::vector<double> rs(size_t(hi - lo + 2));
  for (int lag = lo; lag <= hi + 1; ++lag) rs[size_t(lag - lo)] = r(lag);
  for (int lag = lo + 1; lag <= hi; ++lag) {
    if (rs[size_t(lag - lo)] > bestR) {
      bestR = rs[size_t(lag - lo)];
      best = lag;
    }
  }
  const double a = rs[size_t(best - 1 - lo)], b = rs[size_t(best - lo)], c = rs[size_t(best + 1 - lo)];
  const double offset = 0.5 * (a - c) / (a - 2 * b + c);
  return rate / (best + offset);
}

inline double cents(double hz, double referenceHz) { return 1200.0 * std::log2(hz / referenceHz); }

inline double midiHz(double note) { return 440.0 * std::exp2((note - 69.0) / 12.0); }

}  // namespace vorlano::test
