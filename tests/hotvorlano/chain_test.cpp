// The whole HotEngine chain: latency and the dry path under bypass and in the mix, the guards,
// channel handling, the model-switch fade, reset and the published meters.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

#include "tests/hotvorlano/EngineRig.h"

namespace {

using namespace vorlano::test;

constexpr double kRates[] = {8000, 44100, 48000, 96000, 192000};

// The "Padrão" preset's settings: every stage at work.
hotvorlano::HotSettings padrao() { return hotvorlano::HotSettings{}; }

TEST(HotChain, BypassOutputsTheInputDelayedBySixtyFourSamples) {
  for (double rate : kRates) {
    Rig rig(rate);
    hotvorlano::HotSettings s = padrao();
    s.bypass = true;
    s.volume = 4;  // not applied under bypass
    const Signal in = noise(2, 3000, 11);
    const Signal out = rig.run(in, s, 100);
    for (int c = 0; c < 2; ++c) {
      for (int i = 0; i < 3000; ++i) {
        ASSERT_EQ(out[c][i], i < 64 ? 0.0f : in[c][i - 64]) << rate << " ch " << c << " frame " << i;
      }
    }
  }
}

TEST(HotChain, MixZeroIsTheDelayedInputTimesTheVolume) {
  for (double rate : kRates) {
    Rig rig(rate);
    hotvorlano::HotSettings s = padrao();
    s.mix = 0;
    s.volume = std::pow(10.0, -6.5 / 20);
    const Signal in = noise(2, 2000, 12);
    const Signal out = rig.run(in, s, 333);
    for (int c = 0; c < 2; ++c) {
      for (int i = 64; i < 2000; ++i) ASSERT_EQ(out[c][i], float(double(in[c][i - 64]) * s.volume)) << rate << " " << i;
    }
  }
}

// With every stage transparent the wet path is the input resampled twice, 64 samples late, so a
// tone in the passband comes out as the dry one does, and a half mix does not comb.
TEST(HotChain, CleanWetPathIsAlignedWithTheDryPath) {
  for (double rate : kRates) {
    for (double mix : {1.0, 0.5}) {
      Rig rig(rate);
      hotvorlano::HotSettings s = cleanSettings();
      s.mix = mix;
      const Signal in = sine(2, 4000, 0.05, 0.5f);
      const Signal out = rig.run(in, s);
      double worst = 0;
      for (int i = 400; i < 4000; ++i) worst = std::max(worst, std::fabs(double(out[0][i]) - in[0][i - 64]));
      EXPECT_LT(worst, 1e-4) << rate << " mix " << mix;
    }
  }
}

// A non-finite sample is silence in that frame, in the dry and in the wet path, and leaves no
// trace: the run equals one with 0 in its place.
TEST(HotChain, NonFiniteInputIsSilence) {
  const float bad[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                       -std::numeric_limits<float>::infinity()};
  for (float b : bad) {
    Signal poisoned = noise(2, 4000, 13, 0.3f);
    Signal zeroed = poisoned;
    for (int i : {100, 101, 1500, 2999}) {
      poisoned[0][i] = b;
      zeroed[0][i] = 0;
    }
    poisoned[1][1500] = b;
    zeroed[1][1500] = 0;
    Rig a(48000), z(48000);
    const Signal outA = a.run(poisoned, padrao());
    const Signal outZ = z.run(zeroed, padrao());
    for (int c = 0; c < 2; ++c) {
      for (int i = 0; i < 4000; ++i) ASSERT_EQ(outA[c][i], outZ[c][i]) << b << " ch " << c << " frame " << i;
    }
  }
}

// Whatever the input, the wet output stays finite and under the limiter's bound, in every pair of
// models at their hottest.
TEST(HotChain, ExtremeInputStaysBounded) {
  Signal in(2, std::vector<float>(2048));
  for (int i = 0; i < 2048; ++i) {
    in[0][i] = (i / 7) % 2 ? FLT_MAX : -FLT_MAX;
    in[1][i] = i % 3 ? 1e30f : -3e-39f;
  }
  for (int dist = 0; dist < 4; ++dist) {
    for (int amp = 0; amp < 5; ++amp) {
      Rig rig(44100);
      hotvorlano::HotSettings s;
      s.hot = 1;
      s.drive = 1;
      s.dist = dist;
      s.amp = amp;
      s.flanger = 1;
      s.feedback = 0.95;
      s.bassDb = s.midDb = s.trebleDb = 15;
      const Signal out = rig.run(in, s);
      for (int c = 0; c < 2; ++c) {
        for (int i = 0; i < 2048; ++i) ASSERT_LT(std::fabs(out[c][i]), 0.99f) << dist << amp << " " << i;
      }
    }
  }
}

// Mono runs channel 0 alone, exactly as the left of a stereo pair with the same input; the right
// channel's sweep runs a quarter period ahead, so it differs.
TEST(HotChain, MonoIsTheLeftChannelOfStereo) {
  const Signal stereoIn = sine(2, 6000, 0.01, 0.4f);
  const Signal monoIn(1, stereoIn[0]);
  hotvorlano::HotSettings s = padrao();
  s.flanger = 0.8;
  Rig mono(48000, 1), stereo(48000, 2);
  const Signal m = mono.run(monoIn, s), st = stereo.run(stereoIn, s);
  ASSERT_EQ(mono.engine.channels.size(), 1u);
  EXPECT_EQ(m[0], st[0]);
  EXPECT_NE(st[0], st[1]);
}

// A model change fades the wet signal out within 6 ms, switches at a chunk boundary while it is
// silent, and fades back in within 6 ms; the dry share goes on untouched.
TEST(HotChain, ModelSwitchFades) {
  struct Case {
    int dist0, amp0, dist1, amp1;
  } cases[] = {{0, 2, 0, 4}, {0, 2, 1, 2}};
  for (const Case& c : cases) {
    const double rate = 48000;
    Rig rig(rate);
    hotvorlano::HotSettings s = padrao();
    s.gateDb = -80;
    s.mix = 0.5;
    s.dist = c.dist0;
    s.amp = c.amp0;
    const Signal in = sine(2, 9600, 0.01, 0.4f);
    int switchedAt = -1, silentAt = -1, backAt = -1;
    const Signal out = rig.run(in, s, 32, [&](int start, hotvorlano::HotSettings& set) {
      hotvorlano::HotEngine& e = rig.engine;
      if (start == 4800) {
        set.dist = c.dist1;
        set.amp = c.amp1;
      }
      if (switchedAt < 0 && e.curDist == c.dist1 && e.curAmp == c.amp1) {
        switchedAt = start;
        EXPECT_EQ(e.fade, 0.0);
      }
      if (silentAt < 0 && e.fade == 0.0) silentAt = start;
      if (switchedAt >= 0 && backAt < 0 && e.fade == 1.0) backAt = start;
    });
    const int ramp = int(std::ceil(0.006 * rate));
    ASSERT_GT(silentAt, 0);
    EXPECT_LE(silentAt - 4800, ramp + 32);
    EXPECT_EQ(switchedAt, silentAt);
    EXPECT_LE(backAt - switchedAt, ramp + 32);
    EXPECT_EQ(rig.engine.cabModel, c.amp1);
    // Where the wet signal is silent (the last frame of the chunk that reached 0) the output is
    // the dry half alone.
    EXPECT_EQ(out[0][silentAt - 1], float(in[0][silentAt - 1 - 64] * 0.5));
  }
}

// After a reset the first chunk takes the settings at once: no 15 ms glide and no model fade.
TEST(HotChain, ResetSnapsToTheSettings) {
  Rig rig(48000);
  const Signal in = noise(2, 2048, 14);
  rig.run(in, padrao());
  const uint32_t seed = rig.engine.seed;
  hotvorlano::HotSettings s = padrao();
  s.mix = 0.3;
  s.volume = 2;
  s.amp = 4;
  s.dist = 2;
  rig.engine.clear();
  EXPECT_EQ(rig.engine.seed, seed);  // the jitter sequence carries on
  rig.run(Signal(2, std::vector<float>(32, 0.1f)), s, 32);
  EXPECT_EQ(rig.engine.curAmp, 4);
  EXPECT_EQ(rig.engine.curDist, 2);
  EXPECT_EQ(rig.engine.fade, 1.0);
  EXPECT_EQ(rig.engine.cabModel, 4);
  EXPECT_EQ(rig.engine.ramps[hotvorlano::HotEngine::kMixAmt].value, 0.3);
  EXPECT_EQ(rig.engine.ramps[hotvorlano::HotEngine::kVolumeAmt].value, 2.0);
  // Without a reset the same change glides.
  rig.run(Signal(2, std::vector<float>(32, 0.1f)), padrao(), 32);
  EXPECT_GT(rig.engine.ramps[hotvorlano::HotEngine::kMixAmt].value, 0.3);
  EXPECT_LT(rig.engine.ramps[hotvorlano::HotEngine::kMixAmt].value, 1.0);
}

// Every render publishes the meters after its chunks, also for 0 frames and under bypass.
TEST(HotChain, MetersArePublishedPerRender) {
  Rig rig(48000);
  hotvorlano::HotSettings s = padrao();
  hotvorlano::HotEngine& e = rig.engine;
  EXPECT_EQ(e.meters.read().open, 1.0f);
  const Signal in = sine(2, 4800, 0.01, 0.5f);
  const Signal out = rig.run(in, s, 4800);
  hotvorlano::HotMeters m = e.meters.read();
  float recent = 0, loudest = 0;
  for (int c = 0; c < 2; ++c) {
    for (int i = 0; i < 4800; ++i) {
      loudest = std::max(loudest, std::fabs(out[c][i]));
      if (i >= 4700) recent = std::max(recent, std::fabs(out[c][i]));
    }
  }
  EXPECT_GE(m.peak, recent * 0.98f);  // the follower falls by under 2 % over 100 frames
  EXPECT_LE(m.peak, loudest);
  EXPECT_EQ(m.open, float(e.gateGain * e.chopGain));
  EXPECT_EQ(m.phase, float(e.lfoPhase));
  EXPECT_NEAR(m.phase, 0.3 * 0.1, 1e-6);  // 0.3 Hz for 0.1 s
  EXPECT_EQ(m.blocks, 1.0f);
  const int dryPos = e.dryPos;
  e.render(nullptr, nullptr, 0, s);
  EXPECT_EQ(e.meters.read().blocks, 2.0f);
  EXPECT_EQ(e.dryPos, dryPos);
  s.bypass = true;
  rig.run(in, s, 4800);
  EXPECT_EQ(e.meters.read().blocks, 3.0f);
  for (int i = 3; i < 4096; ++i) e.render(nullptr, nullptr, 0, s);
  EXPECT_EQ(e.meters.read().blocks, 0.0f);  // counted modulo 4096
}

// Under bypass every stage keeps running: the sweep and the detector move on.
TEST(HotChain, BypassKeepsTheChainRunning) {
  Rig rig(48000);
  hotvorlano::HotSettings s = padrao();
  s.bypass = true;
  rig.run(sine(2, 4800, 0.01, 0.5f), s);
  EXPECT_NEAR(rig.engine.lfoPhase, 0.03, 1e-9);
  EXPECT_GT(rig.engine.env, 0.4);
  EXPECT_GT(rig.engine.outPeak, 0.1);
}

// After a long silence following signal nothing is left decaying through subnormal numbers (at
// 8 kHz and in mono to keep the run short; the followers start from the brink of the range).
TEST(HotChain, LongSilenceEndsInExactZeros) {
  for (int amp = 0; amp < 5; ++amp) {
    Rig rig(8000, 1);
    hotvorlano::HotSettings s;
    s.gateDb = -80;
    s.amp = amp;
    s.dist = amp % 4;
    s.hot = 0.5;
    rig.run(noise(1, 8000, 15), s, 512);
    hotvorlano::HotEngine& e = rig.engine;
    e.env = e.outPeak = 1e-300;
    rig.run(Signal(1, std::vector<float>(8000 * 15)), s, 1024);
    auto normal = [](double v) { return std::fpclassify(v) != FP_SUBNORMAL; };
    EXPECT_EQ(e.env, 0.0);
    EXPECT_EQ(e.outPeak, 0.0) << amp;
    const hotvorlano::HotEngine::Channel& c = e.channels[0];
    for (double v : c.distOver.out) ASSERT_TRUE(normal(v)) << amp;
    for (double v : c.ampOver.out) ASSERT_TRUE(normal(v)) << amp;
    for (double v : c.flangerLine) ASSERT_TRUE(normal(v)) << amp;
    for (const auto& st : c.cabState) ASSERT_TRUE(normal(st[0]) && normal(st[1])) << amp;
    for (const auto& st : c.tone) ASSERT_TRUE(normal(st[0]) && normal(st[1])) << amp;
    EXPECT_TRUE(normal(c.tight[0]) && normal(c.tight[1]) && normal(c.distDc[1])) << amp;
    EXPECT_EQ(c.ampDc[1], 0.0) << amp;
  }
}

}  // namespace
