// The Kalimba engine on the recordings the bundle embeds: which tine a note plays and how it is
// retuned, the voices' decay laws, pedal and controllers, stealing, spread, rattle, reverb and the
// output stage.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "plugins/tinela/Kalimba.h"
#include "tests/support/PitchEstimate.h"
#include "tests/tinela/Recordings.h"

namespace {

using namespace vorlano::test;
using tinela::kZonas;

// An engine prepared on the recordings, with settings to change and a render into buffers.
struct Rig {
  std::unique_ptr<tinela::Kalimba> k = std::make_unique<tinela::Kalimba>();
  tinela::KalimbaSettings s;
  std::vector<float> left, right;
  explicit Rig(double rate = 48000) { k->prepare(rate, recordings().data()); }
  void run(int frames) {
    left.assign(size_t(frames), 0.0f);
    right.assign(size_t(frames), 0.0f);
    float* outs[2] = {left.data(), right.data()};
    k->process(outs, frames, s);
  }
  // Renders `seconds` in blocks of 512 frames, keeping the left channel of all of it.
  std::vector<double> play(double seconds) {
    std::vector<double> all;
    for (int left_ = int(seconds * k->sampleRate); left_ > 0; left_ -= 512) {
      run(std::min(left_, 512));
      all.insert(all.end(), left.begin(), left.end());
    }
    return all;
  }
  const tinela::Kalimba::Voice& voice(int i) const { return k->voices[i]; }
  int activeVoices() const {
    return int(std::count_if(std::begin(k->voices), std::end(k->voices), [](const auto& v) { return v.active; }));
  }
};

TEST(KalimbaZones, NearestRootTheEarlierRowOnATie) {
  const struct {
    int note, tine;
  } cases[] = {{0, 0}, {40, 0}, {61, 0}, {62, 7}, {63, 7}, {64, 1}, {65, 1}, {66, 1}, {67, 6}, {68, 2},
               {69, 2}, {70, 2}, {71, 5}, {72, 3}, {73, 3}, {74, 4}, {120, 4}, {127, 4}};
  for (const auto& c : cases) EXPECT_EQ(tinela::zoneFor(c.note), c.tine) << "note " << c.note;
}

TEST(Kalimba, NoteOnStrikesAVoiceAtItsVelocity) {
  Rig r;
  r.k->noteOn(66, 127);
  r.k->noteOn(40, 64);
  const auto& a = r.voice(0);
  EXPECT_TRUE(a.active && a.held && !a.sustained);
  EXPECT_EQ(a.note, 66);
  EXPECT_EQ(a.zone, 1);
  EXPECT_DOUBLE_EQ(a.velocity, 1.0);
  EXPECT_NEAR(a.gain, 1.0, 0.03);  // ±0.25 dB
  EXPECT_LE(std::fabs(a.cents), 1.5);
  EXPECT_EQ(a.follow, a.gain);
  const auto& b = r.voice(1);
  EXPECT_EQ(b.zone, 0);
  EXPECT_NEAR(b.gain, std::pow(64.0 / 127.0, 1.4), 0.03 * std::pow(64.0 / 127.0, 1.4));
  EXPECT_NE(a.cents, b.cents);
  // The same strikes on a fresh engine draw the same offsets.
  Rig again;
  again.k->noteOn(66, 127);
  EXPECT_EQ(again.voice(0).gain, a.gain);
  EXPECT_EQ(again.voice(0).cents, a.cents);
}

// Semitones the tine is moved by: to `note` in equal temperament at tuning 0, keeping the tine's
// own deviation from its root at tuning 1, plus bend and the voice's detune.
TEST(Kalimba, StepBlendsTheTuningAndFollowsBendAndRate) {
  const struct {
    int note;
    double tuning, bend, rate;
  } cases[] = {{61, 0, 0, 48000},   {61, 1, 0, 48000},  {61, 0.5, 0, 48000}, {40, 0, 0, 48000},
               {120, 1, 0, 48000},  {69, 0, 2, 48000},  {69, 0, -2, 96000},  {74, 0.25, 1, 44100}};
  for (const auto& c : cases) {
    Rig r(c.rate);
    r.s.tuning = c.tuning;
    r.k->bend = c.bend;
    r.k->noteOn(c.note, 100);
    r.run(0);
    const auto& v = r.voice(0);
    const auto& z = kZonas[v.zone];
    const double semis = v.cents / 100 + (1 - c.tuning) * (c.note - z.pitch) + c.tuning * (c.note - z.root) + c.bend;
    EXPECT_NEAR(v.step, std::exp2(semis / 12) * 48000 / c.rate, 1e-12) << "note " << c.note;
  }
}

// What the ear hears: note 69 sounds at 440 Hz with tuning 0; with tuning 1 the tine keeps its own
// 43 cents sharp.
TEST(Kalimba, RendersTheNoteAtItsPitch) {
  for (double tuning : {0.0, 1.0}) {
    Rig r;
    r.s = {1.0, 0.9, 0, tuning, 0, 0, 0.45, 1};
    r.k->noteOn(69, 100);
    const double cents0 = r.voice(0).cents;
    r.play(0.2);
    const auto x = r.play(1.0);
    const double expected = midiHz(69 + tuning * (kZonas[2].pitch - 69) + cents0 / 100);
    EXPECT_NEAR(cents(estimateHz(x, 48000, expected), expected), 0.0, 1.0) << "tuning " << tuning;
  }
}

TEST(Kalimba, DecayLawsOfDuracao) {
  EXPECT_NEAR(tinela::voiceDecayRate(0, 0.9, true), 0.22, 1e-12);
  EXPECT_NEAR(tinela::voiceDecayRate(0, 0.9, false), 1.12, 1e-12);
  EXPECT_EQ(tinela::voiceDecayRate(0, 1.0, true), 0.0);
  EXPECT_NEAR(tinela::voiceDecayRate(0, 1.0, false), 0.6, 1e-12);
  EXPECT_NEAR(tinela::voiceDecayRate(90, 0.0, false), 90 + 22 + 30 + 0.6, 1e-12);

  Rig r;
  r.s.duration = 1.0;
  r.k->noteOn(61, 100);
  r.k->noteOn(65, 100);
  r.k->noteOff(65);
  r.run(0);
  EXPECT_EQ(r.voice(0).decay, 1.0);  // held at "Duração" 100: only the recording's own decay
  EXPECT_DOUBLE_EQ(r.voice(1).decay, std::exp(-0.6 / 48000));
}

TEST(Kalimba, PedalKeepsReleasedVoicesRingingUntilLifted) {
  Rig r;
  r.k->setPedal(true);
  r.k->noteOn(61, 100);
  r.k->noteOff(61);
  r.run(0);
  EXPECT_TRUE(r.voice(0).sustained);
  EXPECT_DOUBLE_EQ(r.voice(0).decay, std::exp(-tinela::voiceDecayRate(0, 0.9, true) / 48000));
  r.k->setPedal(false);
  r.run(0);
  EXPECT_FALSE(r.voice(0).sustained);
  EXPECT_DOUBLE_EQ(r.voice(0).decay, std::exp(-tinela::voiceDecayRate(0, 0.9, false) / 48000));

  // All notes off releases what the pedal holds; all sound off also damps; reset controllers
  // lifts the pedal and the bend.
  r.k->setPedal(true);
  r.k->noteOn(62, 100);
  r.k->noteOff(62);
  r.k->noteOn(65, 100);
  r.k->allNotesOff();
  EXPECT_FALSE(r.voice(1).sustained || r.voice(1).held || r.voice(2).held);
  r.k->bend = 1.5;
  r.k->resetControllers();
  EXPECT_EQ(r.k->pedal, 0);
  EXPECT_EQ(r.k->bend, 0.0);
  r.k->allSoundOff();
  EXPECT_EQ(r.voice(2).damp, 700.0);
  r.play(0.02);  // a time constant of 1.4 ms: gone within 20 ms
  EXPECT_EQ(r.activeVoices(), 0);
}

TEST(Kalimba, RestrikeDampsTheOldVoiceAndKeepsTheNew) {
  Rig r;
  r.k->noteOn(69, 100);
  r.play(0.05);
  r.k->noteOn(69, 100);
  EXPECT_GE(r.voice(0).damp, 90.0);
  EXPECT_EQ(r.voice(1).damp, 0.0);
  EXPECT_EQ(r.voice(1).env, 1.0);
  r.play(0.12);
  EXPECT_FALSE(r.voice(0).active);
  EXPECT_TRUE(r.voice(1).active);
}

TEST(Kalimba, StealsTheQuietestOf32) {
  Rig r;
  for (int i = 0; i < tinela::Kalimba::kVoices; ++i) r.k->noteOn(40 + i, i == 5 ? 20 : 127);
  r.play(0.01);
  ASSERT_EQ(r.activeVoices(), 32);
  r.k->noteOn(100, 127);
  EXPECT_EQ(r.voice(5).note, 100);
  EXPECT_EQ(r.voice(5).follow, r.voice(5).gain);  // a new voice is not the next to go
  r.k->noteOn(101, 90);
  EXPECT_NE(r.voice(5).note, 101);
  EXPECT_EQ(r.activeVoices(), 32);
}

TEST(Kalimba, VoicesEndWhenTheirRecordingRunsOut) {
  Rig r;
  r.s.duration = 1.0;
  r.k->noteOn(127, 100);  // tine 4 read 53 semitones up: its recording lasts about 0.16 s
  r.play(0.1);
  EXPECT_TRUE(r.voice(0).active);
  r.play(0.1);
  EXPECT_FALSE(r.voice(0).active);
  EXPECT_EQ(r.voice(0).follow, 0.0);
}

TEST(Kalimba, SpreadPlacesTinesLeftToRight) {
  EXPECT_DOUBLE_EQ(tinela::tineAngle(0, 0), std::numbers::pi / 4);
  EXPECT_DOUBLE_EQ(tinela::tineAngle(7, 0), std::numbers::pi / 4);
  EXPECT_NEAR(tinela::tineAngle(0, 1), 0.08 * std::numbers::pi / 2, 1e-12);
  EXPECT_NEAR(tinela::tineAngle(7, 1), 0.92 * std::numbers::pi / 2, 1e-12);

  Rig r;
  r.s.spread = 0;
  r.k->noteOn(61, 100);
  r.run(0);
  EXPECT_NEAR(r.voice(0).panL, 1.0, 1e-12);
  EXPECT_NEAR(r.voice(0).panR, 1.0, 1e-12);
  r.s.spread = 1;
  r.s.reverbMix = 0;
  r.run(4800);
  double l = 0, rr = 0;
  for (int i = 0; i < 4800; ++i) {
    l += std::fabs(r.left[size_t(i)]);
    rr += std::fabs(r.right[size_t(i)]);
  }
  EXPECT_GT(l, 5 * rr);  // tine 0 sits at the left
}

TEST(Kalimba, RattleDrawsNoiseOnlyWhileAwake) {
  Rig quiet, rattling;
  rattling.s.buzz = 0.8;
  for (Rig* r : {&quiet, &rattling}) {
    r->s.reverbMix = 0;
    r->k->noteOn(69, 127);
  }
  const uint32_t afterStrike = quiet.k->seed;
  const auto a = quiet.play(0.3);
  EXPECT_EQ(quiet.k->seed, afterStrike);
  const auto b = rattling.play(0.3);
  EXPECT_NE(rattling.k->seed, afterStrike);
  double diff = 0;
  for (size_t i = 0; i < a.size(); ++i) diff = std::max(diff, std::fabs(a[i] - b[i]));
  EXPECT_GT(diff, 1e-3);

  // Turned back down, the smoothed amount falls under the threshold and the draws stop.
  rattling.s.buzz = 0;
  rattling.play(0.5);
  const uint32_t settled = rattling.k->seed;
  rattling.play(0.1);
  EXPECT_EQ(rattling.k->seed, settled);
}

TEST(Kalimba, LevelsArePublishedPerTineEvenForZeroFrames) {
  Rig r;
  r.k->noteOn(73, 127);
  r.k->noteOn(62, 40);
  r.run(0);
  EXPECT_FLOAT_EQ(r.k->level[3].load(), float(r.voice(0).follow));
  EXPECT_FLOAT_EQ(r.k->level[7].load(), float(r.voice(1).follow));
  EXPECT_EQ(r.k->level[0].load(), 0.0f);
  r.k->reset();
  r.run(0);
  for (const auto& l : r.k->level) EXPECT_EQ(l.load(), 0.0f);
}

TEST(Kalimba, SoftClipNeverExceeds099) {
  EXPECT_EQ(tinela::softClip(0.7), 0.7);
  EXPECT_EQ(tinela::softClip(-0.3), -0.3);
  EXPECT_LE(tinela::softClip(1e6), 0.99);
  EXPECT_LT(tinela::softClip(1.2), 0.99);
  EXPECT_GT(tinela::softClip(1e6), 0.989);
  EXPECT_EQ(tinela::softClip(-2.0), -tinela::softClip(2.0));

  Rig r;
  r.s.volume = std::pow(10.0, 6 / 20.0);
  r.s.reverbMix = 1;
  for (int i = 0; i < tinela::Kalimba::kVoices; ++i) r.k->noteOn(55 + i % 12, 127);
  const auto x = r.play(0.5);
  double peak = 0;
  for (double v : x) peak = std::max(peak, std::fabs(v));
  EXPECT_GT(peak, 0.7);  // it does drive the clip
  EXPECT_LE(peak, 0.99f);
}

TEST(Kalimba, ReverbReturnsATailOnlyWhenMixedIn) {
  for (double mix : {0.0, 0.6}) {
    Rig r;
    r.s.reverbMix = mix;
    r.s.reverbSize = 0.8;
    r.k->noteOn(69, 127);
    r.play(0.05);
    r.k->allSoundOff();
    r.play(0.05);
    ASSERT_EQ(r.activeVoices(), 0);
    const auto tail = r.play(0.3);
    double energy = 0;
    for (double v : tail) energy += v * v;
    if (mix == 0) {
      EXPECT_EQ(energy, 0.0);
    } else {
      EXPECT_GT(energy, 1e-4);
    }
    EXPECT_DOUBLE_EQ(r.k->wet, tinela::reverbReturn(mix));
    EXPECT_DOUBLE_EQ(r.k->reverb.gain, reverbOutputGain(reverbDecaySeconds(0.8)));
  }
}

// prepare and reset keep the smoothed gains, the random state and the last reverb size.
TEST(Kalimba, ResetClearsVoicesButNotTheGeneratorOrTheSize) {
  Rig r;
  r.s.reverbSize = 0.3;
  r.k->noteOn(61, 100);
  r.k->pedal = 1;
  r.k->bend = 1;
  r.run(64);
  const uint32_t seed = r.k->seed;
  r.k->reset();
  EXPECT_EQ(r.activeVoices(), 0);
  EXPECT_EQ(r.k->pedal, 0);
  EXPECT_EQ(r.k->bend, 0.0);
  EXPECT_EQ(r.k->first, 1);
  EXPECT_EQ(r.k->seed, seed);
  EXPECT_EQ(r.k->lastSize, 0.3);
  r.k->prepare(96000, recordings().data());
  EXPECT_EQ(r.k->lastSize, 0.3);
  EXPECT_EQ(r.k->reverb.preDelay[0].size(), 1344u);
  // The kept size is applied again at the new rate, so the loop damping fits it.
  Reverb fresh;
  fresh.prepare(96000);
  fresh.setSize(0.3);
  EXPECT_EQ(r.k->reverb.damping, fresh.damping);
  EXPECT_EQ(r.k->reverb.highPass, fresh.highPass);
}

}  // namespace
