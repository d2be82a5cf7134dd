// The engine's convolution against a double-precision direct convolution, for response lengths
// around the head and partition boundaries up to 10 s, fed in host blocks of many sizes: the
// output must match the reference, start in the very first sample, and be bit-identical
// whatever the slicing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "plugins/umbravel/LugarDsp.h"
#include "tests/umbravel/harness.h"

namespace {

using vorlano::test::kFs;

constexpr int kSlicings[] = {1, 31, 32, 33, 100, 512, 1156};

std::vector<float> decayingNoise(size_t m, uint32_t seed) {
  vorlano::test::Noise noise{seed};
  std::vector<float> h(m);
  for (size_t j = 0; j < m; ++j)
    h[j] = static_cast<float>(noise.next() * std::exp(-3.0 * static_cast<double>(j) / m));
  return h;
}

// The engine's fixed low-pass in double precision, applied to the input instead of the output
// (the filter and the convolution commute), cut where it has died away.
std::vector<double> lowPassed(const std::vector<float>& x) {
  const umbravel::Svf lp = umbravel::svf(vorlano::test::wetOnly().toneHz, kFs);
  double state[2] = {0.0, 0.0};
  std::vector<double> y(x.size() + 2000);
  for (size_t i = 0; i < y.size(); ++i)
    y[i] = umbravel::svfStep(lp, i < x.size() ? x[i] : 0.0, state).lp;
  while (!y.empty() && std::fabs(y.back()) < 1e-30) y.pop_back();
  return y;
}

double direct(const std::vector<double>& x, const std::vector<float>& h, size_t t) {
  double sum = 0.0;
  const size_t first = t >= h.size() ? t - h.size() + 1 : 0;
  for (size_t u = first; u <= t && u < x.size(); ++u) sum += x[u] * h[t - u];
  return sum;
}

class Convolution : public ::testing::TestWithParam<size_t> {};

TEST_P(Convolution, MatchesDirectConvolutionAtEverySlicing) {
  const size_t m = GetParam();
  const bool longResponse = m > 30000;
  const std::vector<float> h[2] = {decayingNoise(m, 11), decayingNoise(m, 23)};
  // A burst that spans several partitions, then silence until the response has rung out.
  const size_t burst = longResponse ? 1100 : 3000;
  vorlano::test::Noise noise{5};
  vorlano::test::Stereo in;
  for (auto& ch : in.ch) {
    ch = noise.block(burst);
    ch.resize(burst + m + 600, 0.0f);
  }

  std::vector<vorlano::test::Stereo> outs;
  for (const int block : kSlicings) {
    umbravel::LugarEngine e;
    e.prepare(kFs);
    e.pending.store(vorlano::test::response(h[0], h[1]));
    outs.push_back(vorlano::test::render(e, in, block, vorlano::test::wetOnly()));
  }
  for (size_t s = 1; s < outs.size(); ++s)
    for (int c = 0; c < 2; ++c)
      ASSERT_EQ(0, std::memcmp(outs[0].ch[c].data(), outs[s].ch[c].data(),
                               outs[0].ch[c].size() * sizeof(float)))
          << "slicing " << kSlicings[s] << " channel " << c;

  // Long responses are compared on a sparse grid (and everywhere near the start).
  const size_t n = in.ch[0].size();
  for (int c = 0; c < 2; ++c) {
    const std::vector<double> x = lowPassed(in.ch[c]);
    double worst = 0.0, top = 0.0;
    size_t worstAt = 0;
    for (size_t t = 0; t < n; t += (longResponse && t > 4096) ? 61 : 1) {
      const double ref = direct(x, h[c], t);
      const double err = std::fabs(outs[0].ch[c][t] - ref);
      top = std::max(top, std::fabs(ref));
      if (err > worst) worst = err, worstAt = t;
    }
    EXPECT_LT(worst, 2e-6 * top) << "channel " << c << " at " << worstAt << " of " << n;
    // No latency: the first sample already carries the response's first tap.
    EXPECT_NEAR(outs[0].ch[c][0], direct(x, h[c], 0), 1e-6);
    EXPECT_NE(outs[0].ch[c][0], 0.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(Lengths, Convolution,
                         ::testing::Values(1, 511, 512, 513, 1024, 1025, 20263, 480000),
                         [](const auto& info) { return "m" + std::to_string(info.param); });

}  // namespace
