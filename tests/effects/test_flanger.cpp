#include "framework/effects/Flanger.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/effects/SignalChecks.h"

namespace {

using namespace vorlano::test;

Flanger sizedFlanger(double rate) {
  Flanger f;
  f.prepare(rate);
  return f;
}

TEST(Flanger, AmountZeroPassesTheInputAndFillsTheLines) {
  Flanger f = sizedFlanger(48000);
  ASSERT_EQ(f.lineL.size(), 968u);
  Noise noise(1.5);
  for (int n = 0; n < 2000; ++n) {
    const double inL = noise(), inR = noise();
    double L = inL, R = inR;
    const uint32_t at = f.writePos;
    f.run(L, R, 0.0, 0.63);
    ASSERT_EQ(L, inL);
    ASSERT_EQ(R, inR);
    ASSERT_EQ(f.lineL[at], static_cast<float>(std::tanh(inL)));
    ASSERT_EQ(f.lineR[at], static_cast<float>(std::tanh(inR)));
  }
}

// An owner's reset: after clear the flanger sounds exactly as a freshly prepared one.
TEST(Flanger, ClearSoundsLikeAFreshOne) {
  Flanger used = sizedFlanger(48000), fresh = sizedFlanger(48000);
  Noise noise(0.8);
  for (int n = 0; n < 5000; ++n) {
    double L = noise(), R = noise();
    used.run(L, R, 0.9, 1.3);
  }
  used.clear();
  Noise again(0.8);
  for (int n = 0; n < 3000; ++n) {
    const double inL = again(), inR = again();
    double aL = inL, aR = inR, bL = inL, bR = inR;
    used.run(aL, aR, 0.9, 1.3);
    fresh.run(bL, bR, 0.9, 1.3);
    ASSERT_EQ(aL, bL) << n;
    ASSERT_EQ(aR, bR) << n;
  }
}

TEST(Flanger, SweepRunsFromHalfAMillisecondToSevenMilliseconds) {
  for (double rate : {44100.0, 48000.0, 192000.0}) {
    double lo = 1e9, hi = 0;
    for (int i = 0; i <= 1000; ++i) {
      const double d = flangerDelaySamples(i / 1000.0, rate);
      lo = std::fmin(lo, d);
      hi = std::fmax(hi, d);
    }
    EXPECT_NEAR(lo, 0.0005 * rate, 1e-9) << rate;
    EXPECT_NEAR(hi, 0.007 * rate, 1e-9) << rate;
    EXPECT_LT(hi, flangerLineLength(rate) - 2.0);
  }
}

// With the rate at 0 the delays stay put; the right channel is a quarter sweep ahead. An impulse
// returns after each side's delay at 0.75 of the line, the dry part reduced to 0.65.
TEST(Flanger, RightSweepIsAQuarterCycleAheadOfTheLeft) {
  struct Case {
    double phase;
    int left, right;  // delays in samples at 48 kHz
  };
  const Case cases[] = {{0.0, 24, 180}, {0.25, 180, 336}, {0.5, 336, 180}, {0.75, 180, 24}};
  for (const Case& c : cases) {
    Flanger f = sizedFlanger(48000);
    f.phase = c.phase;
    std::vector<double> left, right;
    for (int n = 0; n < 400; ++n) {
      double L = n == 0 ? 1.0 : 0.0, R = L;
      f.run(L, R, 1.0, 0.0);
      left.push_back(L);
      right.push_back(R);
    }
    EXPECT_EQ(f.phase, c.phase);
    EXPECT_DOUBLE_EQ(left[0], 0.65);
    EXPECT_DOUBLE_EQ(right[0], 0.65);
    for (const auto& [out, delay] : {std::pair{&left, c.left}, std::pair{&right, c.right}}) {
      for (int n = 1; n < delay; ++n) ASSERT_LT(std::fabs((*out)[n]), 1e-9) << c.phase << " " << n;
      EXPECT_NEAR((*out)[delay], 0.75 * static_cast<float>(std::tanh(1.0)), 1e-9) << c.phase;
    }
  }
}

TEST(Flanger, PhaseAdvancesByTheRateAndWraps) {
  Flanger f = sizedFlanger(48000);
  double L = 0, R = 0;
  for (int n = 0; n < 36000; ++n) f.run(L, R, 0.5, 2.0);  // 1.5 cycles
  EXPECT_NEAR(f.phase, 0.5, 1e-9);
}

// The feedback passes through tanh, so the lines stay within ±1 and the output within the dry
// share plus 0.75, however loud the input; bad values never reach the lines.
TEST(Flanger, LoopCannotRunAwayAndBadValuesStayOutOfTheLines) {
  struct Case {
    const char* what;
    double in, amount, rate, sampleRate;
  };
  const Case cases[] = {
      {"loud input", 100.0, 1.0, 0.63, 48000},   {"NaN input", kNaN, 1.0, 0.63, 48000},
      {"infinite input", kInf, 1.0, 0.63, 48000}, {"NaN amount", 0.5, kNaN, 0.63, 48000},
      {"NaN rate", 0.5, 1.0, kNaN, 48000},        {"huge rate", 0.5, 1.0, 1e12, 48000},
      {"negative rate", 0.5, 1.0, -3.0, 48000},   {"zero sample rate", 0.5, 1.0, 0.63, 0},
      {"rate above the lines", 0.5, 1.0, 0.63, 192000},
  };
  for (const Case& c : cases) {
    Flanger f = sizedFlanger(48000);
    f.sampleRate = c.sampleRate;
    for (int n = 0; n < 20000; ++n) {
      double L = c.in * std::sin(n * 0.01), R = c.in * std::cos(n * 0.01);
      f.run(L, R, c.amount, c.rate);
      ASSERT_TRUE(f.phase >= 0.0 && f.phase < 1.0) << c.what;
      if (std::isfinite(c.in) && std::isfinite(c.amount)) {
        ASSERT_LE(std::fabs(L), 0.65 * std::fabs(c.in) + 0.75 + 1e-9) << c.what;
      }
    }
    for (float v : f.lineL) ASSERT_TRUE(std::fabs(v) <= 1.0f) << c.what;
    for (float v : f.lineR) ASSERT_TRUE(std::fabs(v) <= 1.0f) << c.what;
    double L = 0.25, R = 0.25;
    f.run(L, R, 1.0, 0.63);
    EXPECT_TRUE(std::isfinite(L) && std::isfinite(R)) << c.what;
  }
}

// At full amount the loop gain would keep the smallest subnormal floats circulating forever;
// the lines are flushed instead and a long silence ends in exact zeros.
TEST(Flanger, LongSilenceEndsInExactZeros) {
  Flanger f = sizedFlanger(48000);
  Noise noise(1.0);
  double L = 0, R = 0;
  for (int n = 0; n < 48000; ++n) {
    L = noise(), R = noise();
    f.run(L, R, 1.0, 0.63);
  }
  std::size_t subnormals = 0;
  for (int n = 0; n < 5 * 48000; ++n) {
    L = 0, R = 0;
    f.run(L, R, 1.0, 0.63);
    if (n % 500 == 0) subnormals += countSubnormal(f.lineL) + countSubnormal(f.lineR);
  }
  EXPECT_EQ(subnormals, 0u);
  EXPECT_EQ(L, 0.0);
  EXPECT_EQ(R, 0.0);
  EXPECT_TRUE(allZero(f.lineL));
  EXPECT_TRUE(allZero(f.lineR));
}

TEST(Flanger, WithoutLinesThePairPassesUnchanged) {
  for (std::size_t right : {0u, 100u}) {
    Flanger f;
    f.lineR.assign(right, 0.0f);
    double L = 0.3, R = -0.4;
    f.run(L, R, 1.0, 0.63);
    EXPECT_EQ(L, 0.3);
    EXPECT_EQ(R, -0.4);
  }
}

}  // namespace
