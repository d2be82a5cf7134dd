// The Trombone's voices: which recording a note reads, how voices glide, retarget, cross-fade
// between recordings and are stolen, the Solo keys, the pedal, the slide voice and the eye sounds.
#include <cmath>
#include <numbers>

#include "plugins/slidora/TromboneMath.h"
#include "tests/slidora/SlidoraRig.h"

using namespace vorlano::test;
using slidora::kZonas;

namespace {

using Voice = slidora::Trombone::Voice;

void render(slidora::Trombone& e, int frames) {
  std::vector<float> l(frames), r(frames);
  e.process(l.data(), r.data(), frames);
}

int activeVoices(const slidora::Trombone& e) {
  int n = 0;
  for (int i = 0; i < slidora::Trombone::kVoices; ++i) n += e.voice(i).active;
  return n;
}

TEST(TromboneZones, NoteChoosesItsRecording) {
  struct Case {
    double pitch, velocity;
    int zone;
  } cases[] = {
      {50, 40 / 127.0, 0},    // soft and low: the soft recording
      {50, 100 / 127.0, 2},   // |50 − 48.67| < |50 − 57.99|
      {36, 1.0, 1},
      {52.99, 0.419, 0},
      {53, 0.419, 2},         // 53 is no longer low
      {52, 0.42, 2},          // 0.42 is no longer soft
      {62, 1.0, 3},
      {127, 1.0, 3},
      {0, 1.0, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(slidora::zoneFor(c.pitch, c.velocity), c.zone) << c.pitch;
  EXPECT_EQ(slidora::nearestZone(40), 1);  // by distance zone 0 is never chosen
}

TEST(TromboneZones, TiesKeepTheLowerZone) {
  // The midpoint of zones 1 and 2 is exactly equidistant in floating point; no pitch is for
  // zones 2 and 3, so there the choice flips between neighbouring pitches.
  const double mid12 = 0.5 * (kZonas[1].root + kZonas[2].root);
  ASSERT_EQ(std::fabs(mid12 - kZonas[1].root), std::fabs(mid12 - kZonas[2].root));
  EXPECT_EQ(slidora::nearestZone(mid12), 1);
  EXPECT_EQ(slidora::nearestZone(std::nextafter(mid12, 100.0)), 2);
  const double mid23 = 0.5 * (kZonas[2].root + kZonas[3].root);
  EXPECT_EQ(slidora::nearestZone(mid23 - 1e-9), 2);
  EXPECT_EQ(slidora::nearestZone(mid23 + 1e-9), 3);
}

TEST(TromboneVoices, RetargetKeepsNearRecordingAndCrossfadesToFarOne) {
  auto e = preparedEngine();
  e->configure(settingsWith({}));  // Solo, glide 35 %
  e->noteOn(36, 127);
  ASSERT_EQ(e->voice(0).zone, 1);
  render(*e, 256);
  e->noteOn(40, 127);  // legato: within 5 semitones of zone 1's root
  EXPECT_EQ(activeVoices(*e), 1);
  EXPECT_EQ(e->voice(0).zone, 1);
  EXPECT_EQ(e->voice(0).target, 40);
  render(*e, 256);
  const Voice before = e->voice(0);
  e->noteOn(62, 127);
  const Voice& old = e->voice(0);
  const Voice& next = e->voice(1);
  EXPECT_FALSE(old.held);
  EXPECT_EQ(old.release, 0.03);
  EXPECT_TRUE(next.active && next.held);
  EXPECT_EQ(next.zone, 3);
  EXPECT_EQ(next.position, kZonas[3].loopStart);  // the sustained part, not the attack
  EXPECT_EQ(next.tubaPosition, kZonas[3].loopStart);
  EXPECT_EQ(next.envelope, 0);
  EXPECT_EQ(next.attack, 0.03);
  EXPECT_EQ(next.note, 62);
  EXPECT_EQ(next.target, 62);
  EXPECT_EQ(next.pitch, before.pitch);  // it carries on gliding from where the old voice was
  EXPECT_EQ(next.gainL, before.gainL);
  EXPECT_GT(next.serial, old.serial);
  render(*e, 48 * 30);  // the old copy fades with its 30 ms release
  EXPECT_LT(e->voice(0).envelope, before.envelope * 0.4);
  EXPECT_GT(e->voice(1).envelope, 0.6);
}

TEST(TromboneVoices, GlideFollowsItsTimeConstant) {
  // The slide glides with 12 ms, a note by "Vara": 0.22 · 0.5² + 0.001 = 56 ms.
  const double dt = 16.0 / 48000.0;
  {
    auto e = preparedEngine();
    e->configure(settingsWith({}));
    e->slide(60);
    render(*e, 16);
    EXPECT_FLOAT_EQ(e->publishedValue(1), 60.0f);  // a new slide voice starts where it is put
    e->slide(72);
    for (int m = 1; m <= 8; ++m) {
      render(*e, 16);
      EXPECT_NEAR(e->publishedValue(1), 72 - 12 * std::exp(-m * dt / 0.012), 1e-4) << m;
    }
  }
  {
    auto e = preparedEngine();
    e->configure(settingsWith({{slidora::kVara, 50}}));
    e->noteOn(60, 100);
    render(*e, 16);
    e->noteOn(67, 100);
    for (int m = 1; m <= 8; ++m) {
      render(*e, 16);
      EXPECT_NEAR(e->publishedValue(1), 67 - 7 * std::exp(-m * dt / 0.056), 1e-4) << m;
    }
  }
}

TEST(TromboneVoices, ChordsGetVoicesSpreadByNote) {
  auto e = preparedEngine();
  e->configure(settingsWith({{slidora::kSolo, 0}}));
  for (int note : {60, 64, 67}) e->noteOn(note, 100);
  ASSERT_EQ(activeVoices(*e), 3);
  for (int i = 0; i < 3; ++i) {
    const Voice& v = e->voice(i);
    const double theta = (0.5 + 0.3 * std::sin(2.4 * v.note)) * std::numbers::pi / 2;
    EXPECT_DOUBLE_EQ(v.gainL, std::numbers::sqrt2 * std::cos(theta));
    EXPECT_DOUBLE_EQ(v.gainR, std::numbers::sqrt2 * std::sin(theta));
  }
  EXPECT_EQ(e->voice(1).pitch, 60);  // glides from the previous chord note...
  EXPECT_EQ(e->voice(1).target, 64);
  e->noteOn(64, 100);                // ...and a repeated note starts a voice of its own
  EXPECT_EQ(activeVoices(*e), 4);

  auto still = preparedEngine();  // without "Vara" every note starts at its own pitch
  still->configure(settingsWith({{slidora::kSolo, 0}, {slidora::kVara, 0}}));
  still->noteOn(60, 100);
  still->noteOn(64, 100);
  EXPECT_EQ(still->voice(1).pitch, 64);
}

TEST(TromboneVoices, TheTwentyFifthNoteStealsReleasedFirstThenOldest) {
  auto e = preparedEngine();
  e->configure(settingsWith({{slidora::kSolo, 0}}));
  for (int i = 0; i < 24; ++i) e->noteOn(40 + i, 100);
  ASSERT_EQ(activeVoices(*e), 24);
  render(*e, 480);
  e->noteOn(90, 100);
  EXPECT_EQ(e->voice(0).note, 90);  // every voice held: the oldest goes
  EXPECT_EQ(activeVoices(*e), 24);

  e->noteOff(40 + 10);
  e->noteOff(40 + 5);
  render(*e, 32);  // fading, still active
  ASSERT_TRUE(e->voice(5).active && e->voice(10).active);
  e->noteOn(91, 100);
  EXPECT_EQ(e->voice(5).note, 91);  // the oldest released voice, before any held one
  e->noteOn(92, 100);
  EXPECT_EQ(e->voice(10).note, 92);
  e->noteOn(93, 100);
  EXPECT_EQ(e->voice(1).note, 93);  // then the oldest held
}

TEST(TromboneVoices, SoloReturnsToTheKeysStillHeld) {
  auto e = preparedEngine();
  e->configure(settingsWith({}));
  e->noteOn(60, 100);
  e->noteOn(64, 90);
  EXPECT_EQ(activeVoices(*e), 1);
  EXPECT_EQ(e->voice(0).note, 64);
  EXPECT_EQ(e->voice(0).target, 64);
  EXPECT_DOUBLE_EQ(e->voice(0).velocity, 100 / 127.0);  // legato keeps the first velocity
  EXPECT_DOUBLE_EQ(e->voice(0).gainL, e->voice(0).gainR);  // centred
  e->noteOff(64);
  EXPECT_EQ(e->voice(0).note, 60);
  EXPECT_EQ(e->voice(0).target, 60);
  EXPECT_TRUE(e->voice(0).held);
  e->noteOff(60);
  EXPECT_FALSE(e->voice(0).held);
  EXPECT_EQ(e->soloKeys(), 0);
}

TEST(TromboneVoices, SwitchingSoloReleasesEverything) {
  auto e = preparedEngine();
  e->configure(settingsWith({{slidora::kSolo, 0}}));
  for (int note : {50, 55, 59}) e->noteOn(note, 100);
  e->configure(settingsWith({}));  // Solo on
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(e->voice(i).held);
  e->noteOn(62, 100);
  EXPECT_EQ(e->voice(3).note, 62);  // a new voice, not a legato retarget
  EXPECT_DOUBLE_EQ(e->voice(3).gainL, e->voice(3).gainR);
}

TEST(TromboneVoices, PedalKeepsReleasedNotes) {
  auto e = preparedEngine();
  e->configure(settingsWith({{slidora::kSolo, 0}}));
  e->noteOn(60, 100);
  e->setSustain(true);
  e->noteOff(60);
  EXPECT_FALSE(e->voice(0).held);
  EXPECT_TRUE(e->voice(0).sustained);
  render(*e, 4800);
  EXPECT_FLOAT_EQ(e->publishedValue(1), 60.0f);  // still gated
  EXPECT_GT(e->voice(0).envelope, 0.99);
  e->setSustain(false);
  render(*e, 16);
  EXPECT_FALSE(e->voice(0).sustained);
  EXPECT_EQ(e->publishedValue(1), 0.0f);
  render(*e, 48000);
  EXPECT_EQ(activeVoices(*e), 0);  // faded out and freed
}

TEST(TromboneVoices, AllNotesOffReleasesAndAllSoundOffCuts) {
  auto e = preparedEngine();
  e->configure(settingsWith({{slidora::kSolo, 0}}));
  e->noteOn(60, 100);
  e->slide(70);
  e->noteOn(30, 100);  // an eye
  render(*e, 480);
  e->allNotesOff(false);
  EXPECT_FALSE(e->voice(0).held || e->voice(1).held);  // the slide voice too
  EXPECT_EQ(e->voice(0).release, 0.045);
  EXPECT_TRUE(e->eyeSlot(0).active);
  e->allNotesOff(true);
  EXPECT_EQ(e->voice(0).release, 0.004);
  EXPECT_FALSE(e->eyeSlot(0).active);
  render(*e, 48 * 40);
  EXPECT_EQ(activeVoices(*e), 0);  // 4 ms release: gone within 40 ms
}

TEST(TromboneEyes, EyeKeysPlayTheirSoundOnce) {
  for (double rate : {48000.0, 96000.0}) {
    auto e = preparedEngine(rate);
    e->configure(settingsWith({}));
    e->noteOn(30, 127);
    EXPECT_EQ(activeVoices(*e), 0);
    EXPECT_EQ(e->soloKeys(), 0);
    const slidora::Trombone::EyeSound& s = e->eyeSlot(0);
    EXPECT_TRUE(s.active);
    EXPECT_EQ(s.eye, 6);
    EXPECT_DOUBLE_EQ(s.rate, 48000.0 / rate);
    EXPECT_NEAR(s.gainL, 1.1, 1e-12);  // centred, at 1.1 · velocity
    EXPECT_NEAR(s.gainR, 1.1, 1e-12);
    e->noteOff(30);
    render(*e, 16);
    EXPECT_EQ(e->publishedValue(2 + 6), 1.0f);
    // It stops by itself at the end of its recording.
    render(*e, int(slidora::kBichos[6].length * rate / 48000.0));
    EXPECT_FALSE(e->eyeSlot(0).active);
    EXPECT_EQ(e->publishedValue(2 + 6), 0.0f);
  }
}

TEST(TromboneEyes, EleventhSoundReplacesTheOneFurthestIn) {
  auto e = preparedEngine();
  e->configure(settingsWith({}));
  for (int i = 0; i < 10; ++i) {
    e->noteOn(24 + 11, 100);  // the longest recording, so none ends during the test
    render(*e, 16 * (10 - i));
  }
  int furthest = 0;
  for (int i = 1; i < slidora::Trombone::kEyeSlots; ++i) {
    if (e->eyeSlot(i).position > e->eyeSlot(furthest).position) furthest = i;
  }
  e->noteOn(24 + 3, 100);
  EXPECT_EQ(e->eyeSlot(furthest).eye, 3);
  EXPECT_EQ(e->eyeSlot(furthest).position, 0);
}

TEST(TromboneEyes, RandomEyesFollowTheGeneratorThroughAReset) {
  auto e = preparedEngine();
  e->configure(settingsWith({{slidora::kBichosAmount, 100}}));
  EXPECT_EQ(e->randomState(), 777u);  // prepare's reset keeps the construction seed
  e->noteOn(60, 100);
  int playing = 0;
  for (int i = 0; i < slidora::Trombone::kEyeSlots; ++i) playing += e->eyeSlot(i).active;
  EXPECT_EQ(playing, 1);  // "Bichos" at 100 %: every note fires one

  // The first draws of seed 777 pick the eye, the rate and the pan.
  uint32_t seed = 777;
  slidora::nextRandom(seed);
  const int eye = int(12 * slidora::nextRandom(seed)) % 12;
  const double rate = std::exp2((14 * slidora::nextRandom(seed) - 7) / 12);
  EXPECT_EQ(e->eyeSlot(0).eye, eye);
  EXPECT_DOUBLE_EQ(e->eyeSlot(0).rate, rate);

  render(*e, 64);
  const uint32_t before = e->randomState();
  e->reset();
  EXPECT_EQ(e->randomState(), before);
}

TEST(TromboneSlide, SlideStartsGlidesAndReleases) {
  auto e = preparedEngine();
  e->configure(settingsWith({{slidora::kSolo, 0}}));
  e->slide(0);
  EXPECT_EQ(activeVoices(*e), 0);
  e->slide(60);
  const Voice& v = e->voice(0);
  EXPECT_EQ(v.note, -1);
  EXPECT_TRUE(v.slide && v.held);
  EXPECT_EQ(v.pitch, 60);
  EXPECT_DOUBLE_EQ(v.gain, std::pow(0.8, 1.3));
  EXPECT_EQ(v.gainR, 1.0);
  EXPECT_EQ(v.zone, slidora::nearestZone(60));
  e->noteOn(64, 100);  // a key does not take the slide voice
  e->noteOff(64);
  e->slide(72);
  EXPECT_EQ(activeVoices(*e), 2);
  EXPECT_EQ(e->voice(0).target, 72);
  e->slide(0.5);
  EXPECT_FALSE(e->voice(0).held);
  e->slide(0.5);  // no slide voice any more: nothing happens
  EXPECT_EQ(activeVoices(*e), 2);
}

TEST(TromboneRates, ReadRateIsCappedAtSixteen) {
  EXPECT_EQ(slidora::voiceReadRate(127, kZonas[3].root, 48000), 16.0);
  EXPECT_DOUBLE_EQ(slidora::voiceReadRate(kZonas[2].root, kZonas[2].root, 96000), 0.5);
  EXPECT_DOUBLE_EQ(slidora::voiceReadRate(kZonas[1].root + 12, kZonas[1].root, 48000), 2.0);
  EXPECT_DOUBLE_EQ(slidora::glideSeconds(1.0, false), 0.221);
  EXPECT_DOUBLE_EQ(slidora::glideSeconds(0.3, true), 0.012);
}

}  // namespace
