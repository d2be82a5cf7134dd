// Percu's effect chain: the dry level, the ceiling of the soft knee, the crusher's levels and
// hold, the chopper's repeats, the delay's time from the tempo and the level the editor shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/ritmello/EngineRig.h"

namespace {

using namespace vorlano::test;

constexpr double kCentre = 1.41 * 0.70710678118654752;

double peakOf(const std::vector<float>& x, size_t from = 0, size_t to = SIZE_MAX) {
  double m = 0;
  for (size_t i = from; i < std::min(to, x.size()); ++i) m = std::max(m, double(std::fabs(x[i])));
  return m;
}

TEST(PercuChain, ADryHitComesOutAtTheVoicesLevel) {
  EngineRig r;
  r.engine.bate(6, 1, 0, kBatida, 0, -1, r.s);
  r.run(2000);
  EXPECT_NEAR(r.out[0][1000], 0.5 * kCentre * 0.62, 1e-7);
  EXPECT_NEAR(r.out[1][1000], 0.5 * kCentre * 0.62, 1e-7);

  // The default delay and reverb sends add their echoes to the same hit.
  EngineRig wet;
  wet.s.delayMix = 0.12;
  wet.s.reverbMix = 0.16;
  wet.engine.bate(6, 1, 0, kBatida, 0, -1, wet.s);
  wet.run(20000);
  EXPECT_GT(std::fabs(wet.out[0][15000]), 1e-3);  // after the 9620-sample sound
  EXPECT_EQ(r.out[0][1999], r.out[0][1000]);
}

TEST(PercuChain, OutputNeverExceedsTheCeiling) {
  EXPECT_EQ(softClip(0.7), 0.7);
  EXPECT_EQ(softClip(-0.5), -0.5);
  EXPECT_LE(softClip(1e9), 0.99);
  EXPECT_GE(softClip(-1e9), -0.99);
  EXPECT_GT(softClip(0.8), softClip(0.75));

  EngineRig r(48000, [](int, int) { return int16_t(32767); });
  r.s.drive = 1.0;
  r.s.volume = std::pow(10.0, 12.0 / 20.0);
  r.s.delayMix = 1.0;
  r.s.reverbMix = 1.0;
  for (int k = 0; k < kVoiceCount; ++k) r.engine.bate(k % 16, 4, 0, kBatida, 0, -1, r.s);
  r.run(48000);
  EXPECT_LE(peakOf(r.out[0]), 0.99);
  EXPECT_LE(peakOf(r.out[1]), 0.99);
  EXPECT_GT(peakOf(r.out[0]), 0.9);
}

TEST(PercuChain, CrusherLevelsAndHold) {
  EXPECT_DOUBLE_EQ(crushLevels(1.0), 8.0);
  EXPECT_DOUBLE_EQ(crushHold(1.0, 48000), 39.0);
  EXPECT_DOUBLE_EQ(crushLevels(0.1), std::exp2(13.8));
  EXPECT_NEAR(crushHold(0.1, 48000), 1.38, 1e-12);

  // A rising ramp at full crush: held for 39 samples at a time, on eighths.
  EngineRig r(48000, [](int, int i) { return int16_t(std::min(i * 8, 32767)); });
  r.s.crush = 1.0;
  r.engine.bate(15, 1, 0, kBatida, 0, -1, r.s);
  r.run(39 * 20);
  for (size_t i = 0; i < r.out[0].size(); ++i) {
    const double held = r.out[0][i];
    EXPECT_NEAR(held * 8, std::round(held * 8), 1e-6) << i;
    if (i % 39 != 0) {
      EXPECT_EQ(r.out[0][i], r.out[0][i - 1]) << i;
    }
  }
  EXPECT_GT(r.out[0].back(), 0.1);
}

// "Picote" 1/16 at 120 per minute: segments of 6000 samples; the first of every four plays live
// and the next three repeat it, with 64-sample ramps at both ends of each repeat.
TEST(PercuChain, TheChopperRepeatsTheFirstSegment) {
  EngineRig r(48000, [](int, int i) { return int16_t((i % 777) * 30 - 11000); });
  r.s.mode = kSozinho;
  r.s.chopBeats = 0.25;
  r.engine.begin(0, 120, false, r.s);
  EXPECT_EQ(r.engine.samplesPerBeat, 24000);
  r.engine.bate(15, 1, 0, kBatida, 0, -1, r.s);  // 50640 samples, longer than two cycles
  r.run(48000);
  for (int seg = 1; seg < 4; ++seg) {
    for (int q : {64, 100, 3000, 5935}) {
      EXPECT_NEAR(r.out[0][size_t(6000 * seg + q)], r.out[0][size_t(q)], 1e-6) << seg << " " << q;
    }
    EXPECT_NEAR(r.out[0][size_t(6000 * seg + 16)], r.out[0][16] * 16 / 64.0, 1e-6) << seg;
  }
  // The second cycle plays live again.
  EXPECT_NE(r.out[0][24000 + 3000], r.out[0][3000]);
}

TEST(PercuChain, TheDelayTakesItsTimeFromTheTempo) {
  EngineRig r(48000, [](int k, int i) { return int16_t(k == 0 && i < 8 ? 30000 : 0); });
  r.s.delayMix = 1.0;
  r.s.delayBeats = 0.25;
  r.s.mode = kParado;
  r.engine.begin(0, 120, false, r.s);  // 0.25 beat = 6000 samples
  r.engine.delaySend = 1.0;            // already glided to the full send
  r.engine.bate(0, 1, 0, kBatida, 0, -1, r.s);
  r.run(14000);
  EXPECT_GT(peakOf(r.out[0], 5990, 6020), 0.01);  // the first echo, on the left
  EXPECT_LT(peakOf(r.out[1], 5990, 6020), 1e-6);
  EXPECT_LT(peakOf(r.out[0], 100, 5900), 1e-6);
  EXPECT_GT(peakOf(r.out[1], 11990, 12020), 1e-3);  // the second, on the right
}

TEST(PercuChain, TheLevelFollowsThePeakWithARelease) {
  EngineRig r;
  r.engine.bate(6, 1, 0, kBatida, 0, -1, r.s);
  r.run(32);
  const float peak = r.engine.info.level.load();
  EXPECT_NEAR(peak, 0.5 * kCentre * 0.62, 1e-6);
  r.engine.chokeAll();
  r.run(32 * 180);  // 120 ms after the choke, the follower has fallen by about e
  const double fell = r.engine.info.level.load() / peak;
  EXPECT_GE(fell, std::exp(-1.0) - 1e-3);                         // no faster than 120 ms
  EXPECT_LE(fell, std::exp(-(32.0 * 180 - 192) / (0.12 * 48000)));  // from the end of the 4 ms fade at the latest
  r.engine.reset();
  EXPECT_EQ(r.engine.snapshot().level, 0.0f);
  EXPECT_EQ(r.engine.snapshot().step, -1);
}

}  // namespace
