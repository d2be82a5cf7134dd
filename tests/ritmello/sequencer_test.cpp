// The groove sequencer: when steps fire against the host's tempo, transport and position, the
// swing grid, the run rules of the modes and held notes, and the repeatable per-step randomness.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>

#include "plugins/ritmello/Fabrica.h"
#include "tests/ritmello/EngineRig.h"

namespace {

using namespace vorlano::test;

// The samples at which track 0 was hit, rendering one frame at a time.
std::vector<int> hitSamples(EngineRig& r, int frames) {
  std::vector<int> at;
  uint32_t before = r.engine.info.hitsTrack[0].load();
  for (int i = 0; i < frames; ++i) {
    r.run(1);
    const uint32_t now = r.engine.info.hitsTrack[0].load();
    for (uint32_t k = before; k < now; ++k) at.push_back(i);
    before = now;
  }
  return at;
}

// The samples where the output rises out of silence (each hit of a short constant sound).
std::vector<int> onsets(const std::vector<float>& x) {
  std::vector<int> at;
  for (size_t i = 0; i < x.size(); ++i) {
    if (std::fabs(x[i]) > 1e-3 && (i == 0 || std::fabs(x[i - 1]) <= 1e-3)) at.push_back(int(i));
  }
  return at;
}

struct Sequencer : ::testing::Test {
  EngineRig r;
  void SetUp() override {
    r.engine.groove = oneTrack(0, 6, "x");  // track 0 hits every step
    r.s.mode = kSozinho;
  }
};

TEST_F(Sequencer, FreeRunningStepsLieOnTheSwingGrid) {
  r.engine.begin(0, 120, false, r.s);
  EXPECT_EQ(hitSamples(r, 24001), (std::vector<int>{0, 6000, 12000, 18000, 24000}));

  EngineRig swung;
  swung.engine.groove = r.engine.groove;
  swung.s.mode = kSozinho;
  swung.s.swing = 1.0;
  swung.engine.begin(0, 120, false, swung.s);
  EXPECT_EQ(hitSamples(swung, 24001), (std::vector<int>{0, 9600, 12000, 21600, 24000}));
}

// Steps fire on the sample nearest their time also when the renders are cut into blocks that
// are not multiples of anything and the host reports its steady position at each one.
TEST_F(Sequencer, StepsFireOnTheNearestSampleAcrossBlocks) {
  r.engine.groove = oneTrack(0, 6, "x...");
  r.s.mode = kComODaw;
  const double tempo = 97;
  const double perStep = 60.0 / tempo * 0.25 * 48000;
  int done = 0;
  for (int b = 0; done < 200000; ++b) {
    const int frames = 300 + 411 * (b % 3);
    r.engine.begin(done / 48000.0 * tempo / 60.0, tempo, true, r.s);
    r.run(frames);
    done += frames;
  }
  const std::vector<int> at = onsets(r.out[0]);
  ASSERT_GE(at.size(), 6u);
  for (size_t k = 0; k < at.size(); ++k) EXPECT_EQ(at[k], std::lround(4.0 * double(k) * perStep)) << k;
}

TEST_F(Sequencer, FollowsTheHostPosition) {
  r.s.mode = kComODaw;
  r.engine.begin(2.5, 120, true, r.s);
  EXPECT_EQ(r.engine.nextStep, 10);
  r.run(1);
  EXPECT_EQ(r.engine.info.step.load(), 10);

  // With swing the odd step 11 lies at 11.3: from beat 2.75 it is 0.3 step (1800 samples) ahead.
  EngineRig swung;
  swung.engine.groove = r.engine.groove;
  swung.s.swing = 0.5;
  swung.engine.begin(2.75, 120, true, swung.s);
  EXPECT_EQ(swung.engine.nextStep, 11);
  EXPECT_EQ(hitSamples(swung, 1801), std::vector<int>{1800});

  // A jump of the host recomputes the next step; at the new place it fires at once.
  r.run(2999);
  EXPECT_EQ(r.engine.nextStep, 11);
  r.engine.begin(5.0, 120, true, r.s);
  EXPECT_EQ(r.engine.nextStep, 20);
  EXPECT_EQ(hitSamples(r, 1), std::vector<int>{0});
}

TEST_F(Sequencer, ASwingChangeRegridsASteadyClock) {
  r.s.swing = 1.0;
  r.engine.begin(0, 120, false, r.s);
  r.run(7800);  // 1.3 steps: step 1 (at 1.6) has not fired yet
  EXPECT_EQ(r.engine.nextStep, 1);
  r.engine.begin(0, 120, false, r.s);  // steady: nothing changes
  EXPECT_EQ(r.engine.nextStep, 1);
  r.s.swing = 0.0;
  r.engine.begin(0, 120, false, r.s);
  EXPECT_EQ(r.engine.nextStep, 2);  // step 1 now lies behind the clock
  EXPECT_NEAR(r.engine.stepPos, 1.3, 1e-9);
}

TEST_F(Sequencer, ModesAndTheHostDecideWhetherItRuns) {
  const struct {
    int mode;
    bool playing;
    bool runs;
  } cases[] = {
      {kParado, true, false}, {kParado, false, false}, {kComODaw, false, false},
      {kComODaw, true, true}, {kSozinho, false, true},  {kSozinho, true, true},
  };
  for (const auto& c : cases) {
    EngineRig rig;
    rig.s.mode = c.mode;
    rig.engine.begin(1.0, 120, c.playing, rig.s);
    EXPECT_EQ(rig.engine.running != 0, c.runs) << c.mode << " " << c.playing;
    EXPECT_EQ(rig.engine.info.step.load(), -1);
    if (c.runs) {
      EXPECT_EQ(rig.engine.stepPos, c.playing ? 4.0 : 0.0);  // locked to the host in every mode
    }
  }
}

TEST_F(Sequencer, TempoAndSpeedSetTheStepLength) {
  const struct {
    double tempo, speed, perStep;
  } cases[] = {{120, 1, 6000}, {5, 1, 72000}, {10, 1, 72000}, {2000, 1, 60.0 / 999 * 12000}, {120, 2, 3000},
               {120, 0.5, 12000}};
  for (const auto& c : cases) {
    r.s.speed = c.speed;
    r.engine.begin(0, c.tempo, false, r.s);
    EXPECT_DOUBLE_EQ(r.engine.samplesPerStep, c.perStep) << c.tempo << " " << c.speed;
    EXPECT_DOUBLE_EQ(r.engine.stepsPerBeat, 4 * c.speed);
  }
}

TEST_F(Sequencer, HeldNotesStartTransposeAndStopTheGroove) {
  r.s.mode = kParado;
  r.engine.begin(0, 120, false, r.s);
  r.run(100);
  EXPECT_FALSE(r.engine.running);
  r.engine.pressNote(60, r.s);
  EXPECT_EQ(hitSamples(r, 1), std::vector<int>{0});  // step 0 on the note's sample
  EXPECT_EQ(r.engine.info.step.load(), 0);
  r.engine.pressNote(67, r.s);  // changes only the transpose
  EXPECT_EQ(r.engine.nextStep, 1);
  r.engine.releaseNote(67, r.s);
  EXPECT_TRUE(r.engine.running);
  r.engine.releaseNote(60, r.s);
  EXPECT_FALSE(r.engine.running);
  EXPECT_EQ(r.engine.info.step.load(), -1);

  // Sozinho keeps running after the last release; a 17th held note is not recorded.
  r.s.mode = kSozinho;
  for (int n = 60; n < 77; ++n) r.engine.pressNote(n, r.s);
  EXPECT_EQ(r.engine.heldCount, kMaxHeld);
  for (int n = 60; n < 77; ++n) r.engine.releaseNote(n, r.s);
  EXPECT_TRUE(r.engine.running);
}

TEST_F(Sequencer, TheLastHeldNoteTransposesEveryTrack) {
  auto rateOfStep = [&](std::initializer_list<int> notes) {
    r.engine.reset();
    for (int n : notes) r.engine.pressNote(n, r.s);
    r.engine.dispara(5, r.s);
    return r.engine.voices[0].rate;
  };
  const double at60 = rateOfStep({60});
  EXPECT_NEAR(rateOfStep({60, 67}) / at60, std::exp2(7.0 / 12.0), 1e-12);
  EXPECT_NEAR(rateOfStep({67, 60}) / at60, 1.0, 1e-12);
}

// What track i's hit of step n is, from the voice it started (nothing when it did not play).
struct Hit {
  const int16_t* data;
  double rate, glide, gainL, gainR, position;
  int32_t stutter;
  bool operator==(const Hit&) const = default;
};
using Hits = std::array<std::optional<Hit>, kTrackCount>;

Hits hitsOf(EngineRig& r, long long n, double strangeness) {
  r.engine.reset();
  r.s.strangeness = strangeness;
  r.engine.dispara(n, r.s);
  Hits h;
  for (const Voz& v : r.engine.voices) {
    if (v.active) h[size_t(v.track)] = Hit{v.data, v.rate, v.glide, v.gainL, v.gainR, v.position, v.stutterLength};
  }
  return h;
}

TEST_F(Sequencer, StrangenessMovesOnlyTheThresholds) {
  r.engine.groove = le(kFabrica[0].linhas);
  r.engine.samplesPerStep = 6000;
  int mutated = 0;
  for (long long n = -40; n < 200; ++n) {
    const Hits plain = hitsOf(r, n, 0.0);
    EXPECT_EQ(hitsOf(r, n, 0.0), plain) << n;  // the same step always plays the same way
    const Hits some = hitsOf(r, n, 0.3);
    const Hits all = hitsOf(r, n, 1.0);
    for (int t = 0; t < kTrackCount; ++t) {
      if (some[size_t(t)] == plain[size_t(t)]) continue;
      ++mutated;
      EXPECT_EQ(all[size_t(t)], some[size_t(t)]) << "step " << n << " track " << t;
    }
  }
  EXPECT_GT(mutated, 50);
}

TEST_F(Sequencer, SilentTracksNeverSoundEvenWhenMutated) {
  Groove g = le(kFabrica[1].linhas);
  for (int t = 0; t < kTrackCount; ++t) {
    if (t % 2 == 0) {
      g.t[t].mudo = 1;
    } else {
      g.t[t].volume = 0;
    }
  }
  r.engine.groove = g;
  for (long long n = 0; n < 256; ++n) {
    r.engine.reset();
    r.s.strangeness = 1.0;
    r.engine.dispara(n, r.s);
    EXPECT_EQ(r.activeVoices(), 0) << n;
  }
  for (int t = 0; t < kTrackCount; ++t) EXPECT_EQ(r.engine.info.hitsTrack[t].load(), 0u);
}

TEST_F(Sequencer, StepsIndexTheirTracksWithAProperModulo) {
  r.engine.groove = oneTrack(0, 6, "x..");
  for (long long n : {-6LL, -3LL, 0LL, 3LL, 300LL}) {
    r.engine.reset();
    r.engine.dispara(n, r.s);
    EXPECT_EQ(r.activeVoices(), 1) << n;
  }
  for (long long n : {-5LL, -4LL, -2LL, -1LL, 1LL, 2LL}) {
    r.engine.reset();
    r.engine.dispara(n, r.s);
    EXPECT_EQ(r.activeVoices(), 0) << n;
  }
  r.engine.dispara(-1, r.s);
  EXPECT_EQ(r.engine.info.step.load(), 0x7FFFFFFF);
}

// "Talvez" plays on about half of the passes, the same half every time.
TEST_F(Sequencer, MaybeStepsPlayOnHalfThePasses) {
  r.engine.groove = oneTrack(0, 6, "?");
  int played = 0;
  for (long long n = 0; n < 2000; ++n) {
    const bool first = hitsOf(r, n, 0)[0].has_value();
    EXPECT_EQ(hitsOf(r, n, 0)[0].has_value(), first);
    played += first;
  }
  EXPECT_NEAR(played, 1000, 100);
}

}  // namespace
