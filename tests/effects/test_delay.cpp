/*
 * Runs the echo block and its pitch shifter one sample at a time and checks delay times, echo
 * order and level, pitch, bad input and reset. Apart from the last test, a block is prepared for a
 * sample rate first, then run once per frame, writing its two outputs through references. The
 * fields are open, so the tests also read the delay length and filter states and scan the lines
 * for what a signal left behind.
 */
#include "framework/effects/Delay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "tests/effects/SignalChecks.h"

namespace {

using namespace vorlano::test;

// Runs `frames` samples with an impulse of 1 on one input at frame 0.
Stereo impulseResponse(Delay& d, bool rightInput, int frames, double seconds, double feedback,
                     double ratio) {
  Stereo t{std::vector<double>(frames), std::vector<double>(frames)};
  for (int n = 0; n < frames; ++n) {
    const double x = n == 0 ? 1.0 : 0.0;
    d.run(rightInput ? 0.0 : x, rightInput ? x : 0.0, seconds, feedback, ratio, t.left[n],
          t.right[n]);
  }
  return t;
}

double peak(const std::vector<double>& x, int from, int to) {
  double p = 0.0;
  for (int n = from; n < to; ++n) p = std::fmax(p, std::fabs(x[n]));
  return p;
}

TEST(Delay, FirstRunTakesTheRequestedTimeClampedToItsRange) {
  struct Case {
    double rate, seconds, samples;
  };
  // The range is 0.06 s to 4 s: at 48 kHz, 0.0 s is raised to 0.06 * 48000 = 2880 samples and 10 s
  // is lowered to 4 * 48000 = 192000. NaN takes the lower end, infinity the upper.
  const Case cases[] = {
      {48000, 0.5, 24000},   {48000, 0.0, 2880},    {48000, 10.0, 192000},
      {48000, -1.0, 2880},   {48000, kNaN, 2880},   {96000, kInf, 384000},
      {44100, 0.06, 2646},   {44100, 4.0, 176400},  {192000, 0.125, 24000},
  };
  for (const Case& c : cases) {
    Delay d;
    d.prepare(c.rate);
    double l, r;
    d.run(0, 0, c.seconds, 0.5, 1.0, l, r);
    EXPECT_NEAR(d.delay, c.samples, 1e-9) << c.rate << " Hz, " << c.seconds << " s";
  }
}

TEST(Delay, LaterTimeChangesGlideOverAbout120Milliseconds) {
  Delay d;
  d.prepare(48000);
  double l, r;
  d.run(0, 0, 0.5, 0.5, 1.0, l, r);
  d.run(0, 0, 0.25, 0.5, 1.0, l, r);
  // Each run closes 1/5760 of the remaining gap, 5760 being 0.12 s at 48 kHz: the first step is
  // -12000 / 5760, about -2.08 samples.
  EXPECT_DOUBLE_EQ(d.delay, 24000 + (12000.0 - 24000) / (0.12 * 48000));
  // These 5759 runs and the one above make a full time constant, after which 12000 / e, about 4415
  // samples, of the gap is left.
  for (int n = 0; n < 0.12 * 48000 - 1; ++n) d.run(0, 0, 0.25, 0.5, 1.0, l, r);
  EXPECT_NEAR(d.delay, 12000 + 12000 * std::exp(-1.0), 10.0);  // one time constant
  for (int n = 0; n < 10 * 0.12 * 48000; ++n) d.run(0, 0, 0.25, 0.5, 1.0, l, r);
  EXPECT_NEAR(d.delay, 12000, 1.0);

  // A re-prepare forgets the time: the next request is taken at once again.
  d.prepare(48000);
  d.run(0, 0, 1.0, 0.5, 1.0, l, r);
  EXPECT_EQ(d.delay, 48000);
}

// Echoes alternate: the first on the left after one delay, the second on the right after two,
// the third on the left after three, each softer. Either input side enters as the same mono sum.
TEST(Delay, EchoesCrossFromLeftToRightAndBack) {
  constexpr int D = 12000;  // 0.25 s at 48 kHz
  constexpr double feedback = 0.6;
  constexpr double quiet = 1e-12;  // the lines' resting level is about 1e-20
  Stereo first;
  for (bool rightInput : {false, true}) {
    Delay d;
    d.prepare(48000);
    const Stereo t = impulseResponse(d, rightInput, 4 * D, 0.25, feedback, 1.0);
    EXPECT_LT(peak(t.left, 0, D), quiet);
    // The mono sum halves a one-sided impulse to 0.5 before the saturator. The comparison has
    // float precision because the lines store floats.
    EXPECT_FLOAT_EQ(t.left[D], std::tanh(0.5));
    EXPECT_LT(peak(t.left, D + 1, 3 * D), quiet);
    EXPECT_LT(peak(t.right, 0, 2 * D), quiet);
    // The second echo is bounded, not pinned to a frame: its peak must stay under 0.6 * tanh(0.5),
    // about 0.277.
    const double second = peak(t.right, 2 * D, 3 * D);
    const double third = peak(t.left, 3 * D, 4 * D);
    EXPECT_GT(second, 1e-3);
    EXPECT_LT(second, feedback * std::tanh(0.5));
    EXPECT_GT(third, 1e-5);
    EXPECT_LT(third, feedback * second);
    if (!rightInput) first = t;
    else {
      EXPECT_EQ(t.left, first.left);
      EXPECT_EQ(t.right, first.right);
    }
  }
}

TEST(Delay, RatiosWithinAMillionthOfOneBypassTheShifters) {
  Noise noise(0.5);
  Delay plain, nearlyOne, shifted;
  for (Delay* d : {&plain, &nearlyOne, &shifted}) d->prepare(48000);
  bool differs = false;
  for (int n = 0; n < 48000; ++n) {
    const double x = n < 4800 ? noise() : 0.0;
    double l0, r0, l1, r1, l2, r2;
    plain.run(x, x, 0.1, 0.7, 1.0, l0, r0);
    // Off by 1e-7, inside the limit of 1e-6, so it must equal the plain block exactly; the third
    // block is off by 1e-5 and must use its shifters.
    nearlyOne.run(x, x, 0.1, 0.7, 1.0000001, l1, r1);
    shifted.run(x, x, 0.1, 0.7, 1.00001, l2, r2);
    ASSERT_EQ(l0, l1);
    ASSERT_EQ(r0, r1);
    // The right side is watched because its first echo has already passed a shifter, while the
    // first one on the left has not.
    differs = differs || r2 != r0;
  }
  EXPECT_EQ(nearlyOne.shifterA.writePos, 0u);
  EXPECT_EQ(nearlyOne.shifterB.writePos, 0u);
  EXPECT_TRUE(differs);
  EXPECT_NE(shifted.shifterA.writePos, 0u);
}

TEST(Shifter, MovesASineByTheRatio) {
  constexpr double rate = 48000, hz = 440;
  for (double semitones : {7.0, -5.0, 12.0, -12.0, 0.0}) {
    const double ratio = std::pow(2.0, semitones / 12.0);
    Shifter s;
    s.prepare(rate);
    EXPECT_EQ(s.window, 2400);
    EXPECT_EQ(s.line.size(), 2408u);
    std::vector<double> out;
    for (int n = 0; n < 36000; ++n) {
      const double y = s.run(std::sin(2 * std::numbers::pi * hz * n / rate), ratio);
      if (n >= 12000) out.push_back(y);
    }
    // Seven semitones give a ratio of about 1.498 and 659.3 Hz. The scan moves in 0.5 Hz steps, so
    // even a perfect shift can be found up to 0.25 Hz off.
    const double expected = hz * ratio;
    EXPECT_NEAR(strongestFrequency(out, rate, 0.7 * expected, 1.3 * expected), expected,
                0.5)
        << semitones << " semitones";
  }
}

// Each repeat passes the shifter once more: a 500 Hz burst returns a fifth up on the right and
// two fifths up on the left.
TEST(Delay, EveryRepeatIsShiftedOnceMore) {
  // The burst is at 440 Hz, so the three echoes should stand at 440, 659.3 and 987.8 Hz.
  constexpr double rate = 48000, hz = 440;
  constexpr int D = 24000;  // 0.5 s
  const double ratio = std::pow(2.0, 7.0 / 12.0);
  Delay d;
  d.prepare(rate);
  std::vector<double> left, right;
  for (int n = 0; n < 4 * D; ++n) {
    const double x = n < 9600 ? 0.5 * std::sin(2 * std::numbers::pi * hz * n / rate) : 0.0;
    double l, r;
    d.run(x, x, 0.5, 0.8, ratio, l, r);
    left.push_back(l);
    right.push_back(r);
  }
  // The burst lasts 9600 samples; each stretch is cut from inside its echo, clear of both edges.
  const std::vector<double> firstEcho(left.begin() + D + 2000, left.begin() + D + 7000);
  const std::vector<double> secondEcho(right.begin() + 2 * D + 2000, right.begin() + 2 * D + 6800);
  const std::vector<double> thirdEcho(left.begin() + 3 * D + 3000, left.begin() + 3 * D + 6600);
  EXPECT_NEAR(strongestFrequency(firstEcho, rate, 300, 700), hz, 1.0);
  EXPECT_NEAR(strongestFrequency(secondEcho, rate, 500, 1000), hz * ratio, 1.0);
  EXPECT_NEAR(strongestFrequency(thirdEcho, rate, 800, 1500), hz * ratio * ratio, 2.0);
}

TEST(Delay, BadArgumentsNeverReachTheLines) {
  struct Case {
    const char* what;
    double inL, inR, seconds, feedback, ratio;
  };
  // 1e300 is a finite double but far beyond a float's range, so a test for NaN and infinity alone
  // would not keep it out of the float lines.
  const Case cases[] = {
      {"NaN input", kNaN, 0, 0.3, 0.7, 1},        {"opposite infinities", kInf, -kInf, 0.3, 0.7, 1},
      {"infinite input", kInf, kInf, 0.3, 0.7, 1}, {"huge input", 1e300, 1e300, 0.3, 0.7, 1},
      {"NaN time", 0.5, 0.5, kNaN, 0.7, 1},        {"infinite feedback", 0.5, 0.5, 0.3, kInf, 1},
      {"NaN feedback", 0.5, 0.5, 0.3, kNaN, 1},    {"NaN ratio", 0.5, 0.5, 0.3, 0.7, kNaN},
      {"infinite ratio", 0.5, 0.5, 0.3, 0.7, kInf}, {"huge ratio", 0.5, 0.5, 0.3, 0.7, 1e300},
  };
  for (const Case& c : cases) {
    Delay d;
    d.prepare(48000);
    double l, r;
    for (int n = 0; n < 100; ++n) d.run(c.inL, c.inR, c.seconds, c.feedback, c.ratio, l, r);
    // Afterwards an ordinary signal runs through a working loop.
    double loudest = 0.0;
    for (int n = 0; n < 48000; ++n) {
      d.run(n < 100 ? 0.5 : 0.0, 0.0, 0.3, 0.7, 1.5, l, r);
      ASSERT_TRUE(std::isfinite(l) && std::isfinite(r)) << c.what;
      ASSERT_LE(std::fabs(l), 1.0) << c.what;
      loudest = std::fmax(loudest, std::fabs(l));
    }
    EXPECT_GT(loudest, 0.1) << c.what;
    // One sum covers five fields, since a NaN or infinity in any of them makes the total
    // non-finite.
    EXPECT_TRUE(std::isfinite(d.lowA + d.lowB + d.bassA + d.bassB + d.delay)) << c.what;
  }
}

// In silence the lines rest on the tiny constant added before the saturators: far below hearing
// but never subnormal, so a long silence costs no more than sound.
TEST(Delay, LongSilenceSettlesWithoutSubnormals) {
  Noise noise(0.8);
  Delay d;
  d.prepare(48000);
  double l = 0, r = 0;
  for (int n = 0; n < 48000; ++n) d.run(noise(), noise(), 0.2, 0.75, std::pow(2.0, 7.0 / 12), l, r);
  // 30 s hold 150 delays of 0.2 s, and 0.75 to the power of 150 is about 2e-19, which brings the
  // noise under the 1e-18 asked below.
  for (int n = 0; n < 30 * 48000; ++n) d.run(0, 0, 0.2, 0.75, std::pow(2.0, 7.0 / 12), l, r);
  EXPECT_LT(std::fabs(l), 1e-18);
  EXPECT_LT(std::fabs(r), 1e-18);
  for (const std::vector<float>* line :
       {&d.lineA, &d.lineB, &d.shifterA.line, &d.shifterB.line})
    EXPECT_EQ(countSubnormal(*line), 0u);
  for (double state : {d.lowA, d.lowB, d.bassA, d.bassB}) EXPECT_FALSE(isSubnormal(state));
}

// An owner's reset zeroes the fields the header lists; that must be the whole running state.
TEST(Delay, ZeroingTheListedStateEqualsAFreshBlock) {
  Noise noise(0.7);
  Delay used, fresh;
  used.prepare(48000);
  fresh.prepare(48000);
  double l, r;
  for (int n = 0; n < 30000; ++n) used.run(noise(), noise(), 0.21, 0.8, 1.5, l, r);
  for (auto* line : {&used.lineA, &used.lineB, &used.shifterA.line, &used.shifterB.line})
    std::fill(line->begin(), line->end(), 0.0f);
  used.writePos = 0;
  used.shifterA.writePos = used.shifterB.writePos = 0;
  used.shifterA.phase = used.shifterB.phase = 0.0;
  used.lowA = used.lowB = used.bassA = used.bassB = 0.0;
  // A delay of 0 counts as no time taken yet, so the next run takes 4800 samples at once, as the
  // fresh block does. Left near 10080 it would glide there and the outputs would differ.
  used.delay = 0.0;
  const Stereo a = impulseResponse(used, false, 40000, 0.1, 0.8, 1.5);
  const Stereo b = impulseResponse(fresh, false, 40000, 0.1, 0.8, 1.5);
  EXPECT_EQ(a.left, b.left);
  EXPECT_EQ(a.right, b.right);
}

TEST(Delay, RunsSilentlyBeforePrepare) {
  Delay d;
  // Starting at 1 shows that run writes zeros itself.
  double l = 1, r = 1;
  d.run(1, 1, 0.5, 0.5, 2.0, l, r);
  EXPECT_EQ(l, 0.0);
  EXPECT_EQ(r, 0.0);
}

}  // namespace
