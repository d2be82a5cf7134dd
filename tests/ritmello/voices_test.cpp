// Percu's sample player: stealing, choking, the duration envelope, reversed and pitched reads and
// the interpolation at the edges of a recording.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/ritmello/EngineRig.h"

namespace {

using namespace vorlano::test;

constexpr double kVoiceGain = 1.41 * 0.70710678118654752;  // a centred hit's channel gain at gain 1

TEST(PercuVoices, TheThirtyThirdHitReplacesTheOldest) {
  EngineRig r;
  for (int i = 0; i < kVoiceCount; ++i) r.engine.bate(0, 1, 0, kBatida, 0, -1, r.s);
  EXPECT_EQ(r.activeVoices(), kVoiceCount);
  r.engine.bate(5, 1, 0, kBatida, 0, -1, r.s);
  r.engine.bate(6, 1, 0, kBatida, 0, -1, r.s);
  EXPECT_EQ(r.engine.voices[0].data, r.section.data() + kBatidas[5].offset);
  EXPECT_EQ(r.engine.voices[1].data, r.section.data() + kBatidas[6].offset);
  for (int i = 2; i < kVoiceCount; ++i) EXPECT_EQ(r.engine.voices[i].serial, uint32_t(i + 1)) << i;
}

TEST(PercuVoices, AHitOnATrackChokesItsOlderVoicesOnly) {
  EngineRig r;
  r.engine.bate(3, 1, 0, kBatida, 0, 2, r.s);
  r.engine.bate(3, 1, 0, kBatida, 0, -1, r.s);
  r.engine.bate(3, 1, 0, kBatida, 0, -1, r.s);  // MIDI voices overlap freely
  r.engine.bate(3, 1, 0, kBatida, 0, 4, r.s);   // another track
  r.engine.bate(3, 1, 0, kBatida, 0, 2, r.s);
  EXPECT_TRUE(r.engine.voices[0].choking);
  for (int i = 1; i < 5; ++i) EXPECT_FALSE(r.engine.voices[i].choking) << i;
  r.run(191);  // the choke takes 4 ms: 192 samples at 48 kHz
  EXPECT_TRUE(r.engine.voices[0].active);
  r.run(1);
  EXPECT_FALSE(r.engine.voices[0].active);
  EXPECT_EQ(r.activeVoices(), 4);
  r.engine.chokeAll();
  r.run(192);
  EXPECT_EQ(r.activeVoices(), 0);
}

TEST(PercuVoices, DurationSetsTheDecay) {
  EXPECT_EQ(voiceDecay(0.996, 48000), 1.0);
  EXPECT_NEAR(std::pow(voiceDecay(0.0, 48000), 0.025 * 48000), 1e-3, 1e-5);  // −60 dB after 25 ms
  // Longer durations stretch the same −60 dB toward 1.5 s: 0.025 · 60^d seconds.
  EXPECT_NEAR(std::pow(voiceDecay(0.99, 44100), 0.025 * std::pow(60.0, 0.99) * 44100), std::exp(-6.9), 1e-9);

  // At 100 % the recording plays to its end at full level.
  EngineRig full;
  full.engine.bate(6, 1, 0, kBatida, 0, -1, full.s);
  full.run(kBatidas[6].length - 1);
  EXPECT_TRUE(full.engine.voices[0].active);
  EXPECT_NEAR(full.out[0].back(), 0.5 * 0.62 * kVoiceGain, 1e-6);
  full.run(1);
  EXPECT_FALSE(full.engine.voices[0].active);
}

TEST(PercuVoices, AReversedHitStartsInsideAndFadesIn) {
  EngineRig r;
  r.engine.samplesPerStep = 1000;
  r.engine.bate(2, 1, 0, kContrario, 0, -1, r.s);
  const Voz& v = r.engine.voices[0];
  EXPECT_DOUBLE_EQ(v.position, 1900.0);
  EXPECT_DOUBLE_EQ(v.rate, -1.0);
  EXPECT_EQ(v.decay, 1.0);
  EXPECT_EQ(v.fadeIn, 0.0);
  r.run(288);  // 6 ms at 48 kHz
  EXPECT_LT(v.fadeIn, 1.0);
  r.run(1);
  EXPECT_EQ(v.fadeIn, 1.0);
  r.run(1900 - 289);
  EXPECT_TRUE(v.active);
  r.run(1);
  EXPECT_FALSE(v.active);  // ends when it reads past position 0

  // A long step starts 3 samples before the end.
  r.engine.samplesPerStep = 1e6;
  r.engine.bate(2, 1, 0, kContrario, 0, -1, r.s);
  EXPECT_DOUBLE_EQ(r.engine.voices[0].position, kBatidas[2].length - 3.0);
}

TEST(PercuVoices, PitchKindsAndRate) {
  EngineRig r(44100);
  r.engine.bate(0, 1, -24, kBatida, 0, -1, r.s);
  EXPECT_DOUBLE_EQ(r.engine.voices[0].rate, 0.25 * 48000.0 / 44100.0);
  r.engine.bate(0, 1, 0, kEsquilo, 0, -1, r.s);
  EXPECT_DOUBLE_EQ(r.engine.voices[1].rate, 2.0 * 48000.0 / 44100.0);
  r.engine.samplesPerStep = 100;
  r.engine.bate(0, 1, 0, kMergulho, 0, -1, r.s);
  EXPECT_NEAR(std::pow(r.engine.voices[2].glide, 220.0), std::exp2(-2.5), 1e-12);  // 2.5 octaves in 2.2 steps

  // A rate that glides below 0.001 ends the voice.
  EngineRig slow;
  slow.engine.bate(15, 1, -119, kBatida, 0, -1, slow.s);  // 2^(−119/12) ≈ 0.00104
  Voz& v = slow.engine.voices[0];
  v.glide = 0.999;
  slow.run(32);
  EXPECT_TRUE(v.active);
  slow.run(64);
  EXPECT_FALSE(v.active);
}

TEST(PercuVoices, AStutterRepeatsItsFirstSegmentFourTimes) {
  EngineRig r;
  r.engine.samplesPerStep = 600;  // segments of 200 samples
  r.engine.bate(15, 1, 0, kGagueira, 0, -1, r.s);
  EXPECT_EQ(r.engine.voices[0].stutterLength, 200);
  r.run(800);
  EXPECT_FALSE(r.engine.voices[0].active);
  const double level = 0.5 * 0.62 * kVoiceGain;
  for (int k = 0; k < 4; ++k) {
    EXPECT_NEAR(r.out[0][size_t(200 * k + 100)], level * std::pow(0.82, k), 1e-6) << k;
    EXPECT_NEAR(r.out[0][size_t(200 * k + 176)], level * std::pow(0.82, k) * 24.0 / 48.0, 1e-6) << k;
  }
  r.engine.samplesPerStep = 30;
  r.engine.bate(15, 1, 0, kGagueira, 0, -1, r.s);
  EXPECT_EQ(r.engine.voices[0].stutterLength, 64);
}

TEST(PercuVoices, ReadsOutsideTheRecordingAreSilence) {
  EXPECT_FLOAT_EQ(catmullRom(0.1f, 0.2f, 0.4f, 0.8f, 0.0f), 0.2f);
  EXPECT_FLOAT_EQ(catmullRom(0.1f, 0.2f, 0.4f, 0.8f, 1.0f), 0.4f);
  // Half a sample before the end: the samples after the last one count as zero.
  EngineRig r;
  r.engine.bate(6, 1, 0, kBatida, 0, -1, r.s);
  Voz& v = r.engine.voices[0];
  v.position = kBatidas[6].length - 1.5;
  r.run(2);
  const double expect = catmullRom(0.5f, 0.5f, 0.5f, 0.0f, 0.5f) * 0.62 * kVoiceGain;
  EXPECT_NEAR(r.out[0][0], expect, 1e-6);
  EXPECT_NEAR(r.out[0][1], catmullRom(0.5f, 0.5f, 0.0f, 0.0f, 0.5f) * 0.62 * kVoiceGain, 1e-6);
  EXPECT_FALSE(v.active);
}

TEST(PercuVoices, PanIsEqualPower) {
  EngineRig r;
  r.engine.bate(0, 1, 0, kBatida, -1, -1, r.s);
  EXPECT_NEAR(r.engine.voices[0].gainL, 1.41, 1e-12);
  EXPECT_EQ(r.engine.voices[0].gainR, 0.0);
  r.engine.bate(0, 0.5, 0, kBatida, 0.5, -1, r.s);
  const Voz& v = r.engine.voices[1];
  EXPECT_NEAR(v.gainL * v.gainL + v.gainR * v.gainR, 0.25 * 1.41 * 1.41, 1e-12);
}

}  // namespace
