/*
 * Checks the reverb's buffer sizes, decay, arrival times, reset and handling of silence and bad
 * input. The usual order is prepare, which sizes the buffers, then setSize, which derives each
 * line's gain from its length, then run once per frame. Most checks feed an impulse and study the
 * recorded outputs, while others look straight into the lines and filter states.
 */
#include "framework/effects/Reverb.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "tests/effects/SignalChecks.h"

namespace {

using namespace vorlano::test;

Stereo impulseResponse(Reverb& rv, bool rightInput, int frames) {
  Stereo w{std::vector<double>(frames), std::vector<double>(frames)};
  for (int n = 0; n < frames; ++n) {
    const double x = n == 0 ? 1.0 : 0.0;
    rv.run(rightInput ? 0.0 : x, rightInput ? x : 0.0, w.left[n], w.right[n]);
  }
  return w;
}

// Comparing with exact zero works because untouched buffers hold exact zeros; -1 means the whole
// recording is silent.
int firstNonZero(const std::vector<double>& x) {
  for (std::size_t n = 0; n < x.size(); ++n)
    if (x[n] != 0.0) return static_cast<int>(n);
  return -1;
}

TEST(Reverb, BuffersScaleWithTheRateAndNeverFallBelowEightSamples) {
  struct Case {
    double rate;
    std::array<std::size_t, 8> lines;
    std::array<std::size_t, 4> allpasses;
    std::size_t preDelay;
  };
  // Lengths scale from the 48 kHz row and are cut, not rounded: 1433 * 44100 / 48000 = 1316.57
  // gives 1316.
  const Case cases[] = {
      {48000, {1433, 1601, 1867, 2053, 2251, 2399, 2617, 2797}, {223, 367, 241, 389}, 672},
      {96000, {2866, 3202, 3734, 4106, 4502, 4798, 5234, 5594}, {446, 734, 482, 778}, 1344},
      {44100, {1316, 1470, 1715, 1886, 2068, 2204, 2404, 2569}, {204, 337, 221, 357}, 617},
      {8000, {238, 266, 311, 342, 375, 399, 436, 466}, {37, 61, 40, 64}, 112},
      {1000, {238, 266, 311, 342, 375, 399, 436, 466}, {37, 61, 40, 64}, 112},  // held at 8 kHz
  };
  for (const Case& c : cases) {
    Reverb rv;
    rv.prepare(c.rate);
    for (int k = 0; k < 8; ++k) EXPECT_EQ(rv.lines[k].size(), c.lines[k]) << c.rate << " line " << k;
    for (int k = 0; k < 4; ++k) EXPECT_EQ(rv.allpasses[k].size(), c.allpasses[k]) << c.rate;
    EXPECT_EQ(rv.preDelay[0].size(), c.preDelay) << c.rate;
    EXPECT_EQ(rv.preDelay[1].size(), c.preDelay) << c.rate;
  }
  // The floor itself, for the rates prepare never reaches.
  EXPECT_EQ(reverbLength(223, 1000), 8);
  // 14 ms at 500 Hz are 7 samples, raised to 8; above, 223 scaled to 1000 Hz is about 4.6 and is
  // raised too.
  EXPECT_EQ(reverbPreDelayLength(500), 8);
}

TEST(Reverb, SizeSetsDecayTimeAndOutputGain) {
  struct Case {
    double size, t60, gain;
  };
  const Case cases[] = {
      {0.0, 0.4, 0.8544186},  {1.0, 7.3516695, 0.3084300}, {0.5, 0.4 * std::pow(2.0, 2.1), 0.0},
      {-1.0, 0.4, 0.8544186}, {2.0, 7.3516695, 0.3084300}, {kNaN, 0.4, 0.8544186},
  };
  for (const Case& c : cases) {
    Reverb rv;
    rv.prepare(48000);
    const double gain = rv.setSize(c.size);
    // A gain of 0.0 in the table means that the expected value comes from the formula.
    const double expectedGain = c.gain != 0.0 ? c.gain : 0.62 * std::pow(c.t60, -0.35);
    EXPECT_NEAR(gain, expectedGain, 1e-6) << c.size;
    EXPECT_EQ(rv.gain, gain);
    // Each line loses 60 dB over the decay time, however long it is.
    for (int k = 0; k < 8; ++k) {
      const double passes = 48000 * c.t60 / rv.lines[k].size();
      EXPECT_NEAR(std::pow(rv.lineGain[k], passes), 1e-3, 1e-8) << c.size << " line " << k;
    }
    EXPECT_NEAR(rv.damping, 1 - std::exp(-2 * std::numbers::pi * 5200 / 48000), 1e-15);
    EXPECT_NEAR(rv.highPass, 1 - std::exp(-2 * std::numbers::pi * 160 / 48000), 1e-15);
  }
}

// Decay time of the outputs below about 400 Hz, where the damping inside the loop takes nothing
// away: the energy decay curve (backward integral) fitted between −5 and −35 dB.
double measuredDecaySeconds(const Stereo& w, double rate) {
  const double a = 1.0 - std::exp(-2.0 * std::numbers::pi * 400.0 / rate);
  std::vector<double> energy(w.left.size());
  double l = 0.0, r = 0.0;
  for (std::size_t n = 0; n < energy.size(); ++n) {
    l += (w.left[n] - l) * a;
    r += (w.right[n] - r) * a;
    energy[n] = l * l + r * r;
  }
  std::vector<double> edc(energy.size());
  double sum = 0.0;
  // Summing from the end makes edc[n] the energy still to come, a curve that never rises, so each
  // level is crossed once despite the ripple of the tail.
  for (std::size_t n = energy.size(); n-- > 0;) edc[n] = sum += energy[n];
  double t5 = -1.0;
  for (std::size_t n = 0; n < edc.size(); ++n) {
    const double db = 10.0 * std::log10(edc[n] / edc[0]);
    if (t5 < 0.0 && db <= -5.0) t5 = n / rate;
    // With -5 dB at 0.1 s and -35 dB at 0.3 s the result is 0.4 s. A recording that never falls
    // that far, or is all zero and so compares as NaN, ends in -1.
    if (db <= -35.0) return (n / rate - t5) * 2.0;  // 30 dB measured, 60 dB asked
  }
  return -1.0;
}

TEST(Reverb, TailDecaysSixtyDecibelsInTheDecayTime) {
  for (double size : {0.0, 0.4, 1.0}) {
    const double t60 = reverbDecaySeconds(size);
    Reverb rv;
    rv.prepare(48000);
    rv.setSize(size);
    // Two decay times take the tail down about 120 dB, so the energy cut off at the end hardly
    // bends the curve at -35 dB.
    const Stereo w = impulseResponse(rv, false, static_cast<int>(48000 * 2.0 * t60));
    EXPECT_NEAR(measuredDecaySeconds(w, 48000), t60, 0.1 * t60) << "size " << size;
  }
}

// The impulse travels the pre-delay, the allpasses (whose direct part passes at once) and then
// the shortest line that the output reads: left through line 0, right through line 2; an
// impulse on the right reaches both sides through line 1.
TEST(Reverb, ImpulseArrivesAfterPreDelayAndItsFirstLine) {
  struct Case {
    bool rightInput;
    int left, right;
  };
  const Case cases[] = {{false, 672 + 1433, 672 + 1867}, {true, 672 + 1601, 672 + 1601}};
  for (const Case& c : cases) {
    Reverb rv;
    rv.prepare(48000);
    // Needed for any output at all: before a size is set the block stays silent, and firstNonZero
    // would return -1.
    rv.setSize(0.5);
    const Stereo w = impulseResponse(rv, c.rightInput, 6000);
    EXPECT_EQ(firstNonZero(w.left), c.left);
    EXPECT_EQ(firstNonZero(w.right), c.right);
  }
}

TEST(Reverb, BeforeTheFirstSizeTheLinesHoldOnlyTheFirstPass) {
  Reverb rv;
  rv.prepare(48000);
  // 10000 frames reach well past the pre-delay and the longest line, 672 + 2797 = 3469, so the
  // silence is not just a late arrival.
  const Stereo w = impulseResponse(rv, false, 10000);
  EXPECT_EQ(firstNonZero(w.left), -1);
  EXPECT_EQ(firstNonZero(w.right), -1);
  // The even lines took the left input; no feedback reached the odd ones.
  EXPECT_FALSE(allZero(rv.lines[0]));
  for (int k : {1, 3, 5, 7}) EXPECT_TRUE(allZero(rv.lines[k])) << k;
}

TEST(Reverb, ClearThenRunEqualsAFreshBlock) {
  Noise noise(0.9);
  Reverb used;
  used.prepare(44100);
  used.setSize(0.7);
  double l, r;
  for (int n = 0; n < 30000; ++n) used.run(noise(), noise(), l, r);
  // The size is not set again, so clear must empty the signal state yet keep the gains.
  used.clear();

  Reverb fresh;
  fresh.prepare(44100);
  fresh.setSize(0.7);
  const Stereo a = impulseResponse(used, false, 20000);
  const Stereo b = impulseResponse(fresh, false, 20000);
  EXPECT_EQ(a.left, b.left);
  EXPECT_EQ(a.right, b.right);
}

// A decaying tail ends in exact zeros everywhere: the loop, allpass, line and output states are
// flushed before they can reach subnormal numbers.
TEST(Reverb, LongSilenceEndsInExactZeros) {
  struct Case {
    double rate, size, silentSeconds;
  };
  const Case cases[] = {{48000, 0.0, 4.0}, {8000, 1.0, 50.0}};
  for (const Case& c : cases) {
    Noise noise(1.0);
    Reverb rv;
    rv.prepare(c.rate);
    rv.setSize(c.size);
    double l = 1, r = 1;
    for (int n = 0; n < c.rate; ++n) rv.run(noise(), noise(), l, r);
    std::size_t subnormals = 0;
    for (int n = 0; n < c.silentSeconds * c.rate; ++n) {
      rv.run(0, 0, l, r);
      // Sampled on the way down because a subnormal value could come and go unseen before the
      // final check for zeros.
      if (n % 1000 == 0)
        for (const auto& line : rv.allpasses) subnormals += countSubnormal(line);
    }
    EXPECT_EQ(subnormals, 0u);
    EXPECT_EQ(l, 0.0);
    EXPECT_EQ(r, 0.0);
    for (const auto& line : rv.lines) EXPECT_TRUE(allZero(line)) << c.rate;
    for (const auto& buffer : rv.allpasses) EXPECT_TRUE(allZero(buffer)) << c.rate;
    for (double s : rv.lowState) EXPECT_EQ(s, 0.0);
    for (double s : rv.highState) EXPECT_EQ(s, 0.0);
  }
}

TEST(Reverb, NonFiniteAndHugeInputsLeaveTheTailWorking) {
  struct Case {
    double inL, inR;
  };
  // 3e38 still fits a float, but the sum of two does not.
  const Case cases[] = {{kNaN, 0}, {0, kInf}, {-kInf, kInf}, {1e300, -1e300}, {3e38, 3e38}};
  for (const Case& c : cases) {
    Reverb rv;
    rv.prepare(48000);
    rv.setSize(1.0);
    double l, r;
    // 64 samples are fewer than the pre-delay's 672, so whatever is stored of them emerges during
    // the checked second below.
    for (int n = 0; n < 64; ++n) rv.run(c.inL, c.inR, l, r);
    bool heard = false;
    for (int n = 0; n < 48000; ++n) {
      rv.run(n == 0 ? 1.0 : 0.0, 0.0, l, r);
      ASSERT_TRUE(std::isfinite(l) && std::isfinite(r)) << c.inL << ", " << c.inR;
      heard = heard || l != 0.0;
    }
    EXPECT_TRUE(heard);
  }
}

TEST(Reverb, RunsSilentlyBeforePrepare) {
  Reverb rv;
  // The lines are still empty here, so setSize has to cope with lengths of 0.
  rv.setSize(0.5);
  double l = 1, r = 1;
  rv.run(1, 1, l, r);
  EXPECT_EQ(l, 0.0);
  EXPECT_EQ(r, 0.0);
}

}  // namespace
