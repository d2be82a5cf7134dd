/*
 * Builds the low-pass that the oversampled stages share: a windowed sinc is summed, scaled to unit
 * sum and only then dealt out to the four phases.
 */
#include "plugins/hotvorlano/Oversampler.h"

#include <algorithm>
#include <iterator>
#include <cmath>

#include "plugins/hotvorlano/Biquad.h"

namespace hotvorlano {

double besselI0(double x) noexcept {
  const double half = x / 2.0;
  double term = 1.0;  // (x/2)^k / k!
  double sum = 0.0;
  for (int k = 0; k < 30; ++k) {
    if (k > 0) term *= half / k;
    sum += term * term;
  }
  return sum;
}

void designOverTaps(OverTaps& taps) noexcept {
  double sum = 0.0;
  for (int i = 0; i < kTaps; ++i) {
    const double n = i - 64;
    // The centre tap is the sinc's limit, 2 × 0.115 = 0.23, where the formula would divide zero by
    // zero.
    const double h = i == 64 ? 0.23 : std::sin(2.0 * kPi * 0.115 * n) / (kPi * n);
    const double r = n / 64.0;
    const double w = besselI0(8.0 * std::sqrt(std::max(0.0, 1.0 - r * r)));
    taps.fir[i] = h * w;
    sum += taps.fir[i];
  }
  for (double& t : taps.fir) t /= sum;
  for (auto& phase : taps.poly) std::fill(std::begin(phase), std::end(phase), 0.0);
  for (int i = 0; i < kTaps; ++i) taps.poly[i % 4][i / 4] = taps.fir[i];
}

}  // namespace hotvorlano
