// The Trombone's settings and master chain: what the parameters become, how far "Viagem" pushes
// each stage, the clipper, that a chain with every effect off passes the voices through, and
// what a reset and the first render after it do.
#include <cmath>

#include "plugins/slidora/TromboneMath.h"
#include "tests/slidora/SlidoraRig.h"

using namespace vorlano::test;

namespace {

TEST(TromboneSettings, ParametersBecomeEngineValues) {
  const slidora::TromboneSettings d = settingsWith({});
  EXPECT_DOUBLE_EQ(d.glide, 0.35);
  EXPECT_DOUBLE_EQ(d.volume, 1.0);
  EXPECT_DOUBLE_EQ(d.beatSeconds, 0.5);
  EXPECT_DOUBLE_EQ(d.delaySeconds, 0.375);  // "1/8 pontuada"
  EXPECT_TRUE(d.solo);

  EXPECT_DOUBLE_EQ(settingsWith({{slidora::kRitmo, 4}}).delaySeconds, 0.125);  // "1/16" at 120
  EXPECT_DOUBLE_EQ(settingsWith({{slidora::kRitmo, 3.4f}}, 90).delaySeconds, 1.0 / 3.0 * 60 / 90);
  EXPECT_NEAR(settingsWith({{slidora::kVolume, -36}}).volume, 0.015849, 1e-6);
  EXPECT_EQ(settingsWith({{slidora::kEspiral, -6.5f}}).spiral, -7);  // halves away from zero
  EXPECT_EQ(settingsWith({{slidora::kEspiral, 6.5f}}).spiral, 7);
  EXPECT_FALSE(settingsWith({{slidora::kSolo, 0.5f}}).solo);
  EXPECT_TRUE(settingsWith({{slidora::kSolo, 0.51f}}).solo);
}

TEST(TromboneChainMath, TripPushesEveryStage) {
  const auto trip = slidora::chainAmounts(0, 0, 0, 0, 1.0);
  EXPECT_DOUBLE_EQ(trip.wah, 0.3);
  EXPECT_DOUBLE_EQ(trip.flanger, 0.5);
  EXPECT_DOUBLE_EQ(trip.delayReturn, 0.35);
  EXPECT_DOUBLE_EQ(trip.delayFeedback, 0.45);
  EXPECT_DOUBLE_EQ(trip.reverbSend, 2.6 * std::pow(0.3, 1.4));
  const auto off = slidora::chainAmounts(0, 0, 0, 0, 0);
  EXPECT_EQ(off.wah + off.flanger + off.delayReturn + off.reverbSend, 0.0);
  EXPECT_DOUBLE_EQ(slidora::chainAmounts(1, 1, 1, 1, 1).delayFeedback, 0.88);  // never more
  EXPECT_EQ(slidora::chainAmounts(1, 1, 1, 1, 1).wah, 1.0);
  // The wobble peaks at 1.3 semitones at full trip and is quadratic in it.
  double most = 0;
  for (double t = 0; t < 100; t += 0.001) most = std::max(most, std::fabs(slidora::tripWobble(1.0, t)));
  EXPECT_NEAR(most, 1.3, 0.01);
  EXPECT_NEAR(slidora::tripWobble(0.5, 0.2), 0.25 * slidora::tripWobble(1.0, 0.2), 1e-15);
}

TEST(TromboneChainMath, WahDriveAndClipper) {
  EXPECT_DOUBLE_EQ(slidora::wahHz(0, 0, 48000), 230);
  EXPECT_DOUBLE_EQ(slidora::wahHz(0.5, 0, 48000), 230 * std::exp2(2.6));
  EXPECT_DOUBLE_EQ(slidora::wahHz(1.0, 1.0, 48000), 230 * std::exp2(1.3));  // back at the bottom, lifted
  EXPECT_DOUBLE_EQ(slidora::wahHz(0.5, 1.0, 8000), 1600);                    // a fifth of the rate
  EXPECT_EQ(slidora::driveFold(0.55), 0.0);
  EXPECT_DOUBLE_EQ(slidora::driveFold(1.0), 0.55);
  EXPECT_NEAR(slidora::driveShape(0, 0), 1.87e-5, 1e-7);
  EXPECT_DOUBLE_EQ(slidora::driveShape(2, 1), std::sin(3.4));
  EXPECT_EQ(slidora::softClip(0.7), 0.7);
  EXPECT_EQ(slidora::softClip(-0.3), -0.3);
  EXPECT_NEAR(slidora::softClip(1.0), 0.921, 5e-4);
  EXPECT_NEAR(slidora::softClip(-1.0), -0.921, 5e-4);
  EXPECT_LE(slidora::softClip(1e6), 0.98);  // its ceiling, reached only by the largest inputs
}

// Plays a phrase through an engine and hands each 16-frame chunk's output and voice bus to `check`.
template <class Check>
void playChunks(slidora::Trombone& e, const slidora::TromboneSettings& s, Check check) {
  float l[16], r[16];
  e.configure(s);
  e.noteOn(48, 127);
  e.noteOn(52, 90);
  for (int c = 0; c < 600; ++c) {
    if (c == 200) e.noteOn(36, 60);
    if (c == 300) e.setBend(-2);
    if (c == 400) e.noteOff(48);
    e.process(l, r, 16);
    check(l, r, e.voiceBus(0), e.voiceBus(1));
  }
}

TEST(TromboneChain, EveryEffectOffPassesTheVoices) {
  for (float volume : {0.0f, 6.0f, -36.0f}) {
    auto e = preparedEngine();
    const slidora::TromboneSettings s = dryVoices({{slidora::kSolo, 0}, {slidora::kVolume, volume}});
    double loudest = 0;
    playChunks(*e, s, [&](const float* l, const float* r, const double* bl, const double* br) {
      for (int i = 0; i < 16; ++i) {
        ASSERT_EQ(l[i], float(slidora::softClip(bl[i] * (s.volume * 1.15)))) << i;
        ASSERT_EQ(r[i], float(slidora::softClip(br[i] * (s.volume * 1.15)))) << i;
        loudest = std::max(loudest, std::fabs(bl[i]));
      }
    });
    EXPECT_GT(loudest, 0.3);  // the phrase really played
  }
}

TEST(TromboneChain, LevelStaysUnderTheClipperCeiling) {
  auto e = preparedEngine();
  const slidora::TromboneSettings loud = settingsWith({{slidora::kSolo, 0}, {slidora::kVolume, 6}, {slidora::kDistorcao, 100},
                                              {slidora::kViagem, 100}, {slidora::kDelayAmount, 100},
                                              {slidora::kTuba, 100}, {slidora::kReverbAmount, 100}});
  double peak = 0;
  playChunks(*e, loud, [&](const float* l, const float* r, const double*, const double*) {
    for (int i = 0; i < 16; ++i) peak = std::max({peak, double(std::fabs(l[i])), double(std::fabs(r[i]))});
  });
  EXPECT_GT(peak, 0.7);
  EXPECT_LT(peak, 0.98);
  EXPECT_GT(e->publishedValue(0), 0.1f);
  EXPECT_LT(e->publishedValue(0), 0.98f);
}

TEST(TromboneChain, MeterFallsToZeroInSilence) {
  auto e = preparedEngine();
  const slidora::TromboneSettings s = dryVoices();
  e->configure(s);
  e->noteOn(60, 100);
  std::vector<float> l(4800), r(4800);
  e->process(l.data(), r.data(), 4800);
  EXPECT_GT(e->publishedValue(0), 0.05f);
  e->noteOff(60);
  for (int i = 0; i < 20; ++i) e->process(l.data(), r.data(), 4800);
  EXPECT_EQ(e->publishedValue(0), 0.0f);
  EXPECT_EQ(e->publishedValue(1), 0.0f);
}

TEST(TromboneChain, ResetStartsSmoothedValuesAtTheirTargetsAndAppliesTheSize) {
  auto e = preparedEngine();
  e->configure(settingsWith({}));
  std::vector<float> l(256), r(256);
  e->process(l.data(), r.data(), 256);
  const slidora::TromboneSettings next = settingsWith({{slidora::kBrilho, 10}, {slidora::kTamanho, 90}});
  e->configure(next);
  EXPECT_DOUBLE_EQ(e->smoothedValue(slidora::Trombone::kBrightness), 0.7);  // later settings glide...
  e->process(l.data(), r.data(), 16);
  EXPECT_GT(e->smoothedValue(slidora::Trombone::kBrightness), 0.1);
  EXPECT_DOUBLE_EQ(e->reverbSizeApplied(), 0.9);

  e->reset();
  EXPECT_EQ(e->reverbSizeApplied(), -1);
  const slidora::TromboneSettings after = settingsWith({{slidora::kBrilho, 40}});
  e->configure(after);  // ...but the first after a reset is taken at once
  EXPECT_DOUBLE_EQ(e->smoothedValue(slidora::Trombone::kBrightness), 0.4);
  e->process(l.data(), r.data(), 16);
  EXPECT_DOUBLE_EQ(e->reverbSizeApplied(), 0.5);
  // Nothing left of before the reset (the drive's shaper alone leaves an offset far below -80 dB).
  for (float v : l) EXPECT_LT(std::fabs(v), 1e-4f);
}

TEST(TromboneChain, ResetSilencesEveryEffectTail) {
  auto e = preparedEngine();
  const slidora::TromboneSettings wet = settingsWith({{slidora::kSolo, 0}, {slidora::kDelayAmount, 100},
                                             {slidora::kReverbAmount, 100}, {slidora::kFlangerAmount, 100},
                                             {slidora::kUaUa, 100}, {slidora::kDistorcao, 60}});
  e->configure(wet);
  e->noteOn(55, 127);
  std::vector<float> l(9600), r(9600);
  e->process(l.data(), r.data(), 9600);
  e->allNotesOff(true);
  e->process(l.data(), r.data(), 9600);
  double tail = 0;
  for (float v : l) tail = std::max(tail, double(std::fabs(v)));
  EXPECT_GT(tail, 1e-3);  // the echoes ring on after the notes...
  e->reset();
  e->configure(wet);
  e->process(l.data(), r.data(), 9600);
  for (int i = 0; i < 9600; ++i) ASSERT_LT(std::fabs(l[i]) + std::fabs(r[i]), 1e-4f) << i;  // ...not after a reset
}

TEST(TromboneChain, NoteDoesNotDependOnTheBlockSizeBeyondItsChunks) {
  // Two engines fed the same note render the same samples whether asked for 16 frames at a time
  // or in blocks of 64: the chunks are the same.
  auto a = preparedEngine(), b = preparedEngine();
  const slidora::TromboneSettings s = settingsWith({{slidora::kViagem, 50}, {slidora::kUaUa, 50}});
  a->configure(s);
  b->configure(s);
  a->noteOn(50, 100);
  b->noteOn(50, 100);
  std::vector<float> la(6400), ra(6400), lb(6400), rb(6400);
  for (int i = 0; i < 400; ++i) a->process(la.data() + 16 * i, ra.data() + 16 * i, 16);
  for (int i = 0; i < 100; ++i) b->process(lb.data() + 64 * i, rb.data() + 64 * i, 64);
  EXPECT_EQ(la, lb);
  EXPECT_EQ(ra, rb);
}

}  // namespace
