// The chopper against a host's tempo and beat: where its windows fall, that it runs on without a
// host beat, and that it lets go when switched off.
#include <gtest/gtest.h>

#include <cmath>

#include "plugins/hotvorlano/Chopper.h"
#include "tests/hotvorlano/EngineRig.h"

namespace {

using namespace vorlano::test;

struct Case {
  double rate, tempo;
  int picote;        // index into kChopBeats
  bool hostBeat;     // the host tells its beat every call, or the chopper runs on by itself
};

// A constant input through the clean chain makes the output the chopper's gain times 0.5. The
// first half of each step sounds; every edge falls exactly 64 samples after the host's beat grid.
TEST(HotChopper, WindowsFollowTheHostBeatShiftedBySixtyFourSamples) {
  const Case cases[] = {
      {48000, 120, 1, true},  {48000, 120, 4, true},  {48000, 120, 6, true}, {48000, 120, 3, true},
      {44100, 90, 2, true},   {44100, 90, 5, true},   {192000, 120, 1, true}, {48000, 120, 1, false},
      {44100, 90, 2, false},
  };
  for (const Case& c : cases) {
    Rig rig(c.rate);
    hotvorlano::HotSettings s = cleanSettings();
    s.chopBeats = hotvorlano::kChopBeats[c.picote];
    s.tempo = c.tempo;
    const double stepFrames = s.chopBeats * 60.0 / c.tempo * c.rate;
    const int half = int(std::lround(stepFrames / 2));
    ASSERT_NEAR(stepFrames / 2, half, 1e-9);  // the cases keep the edges on whole frames
    const int frames = 64 + 2 * int(std::lround(stepFrames)) + 1000;
    const Signal out = rig.run(Signal(2, std::vector<float>(size_t(frames), 0.5f)), s, 256, [&](int start, hotvorlano::HotSettings& set) {
      set.beatValid = c.hostBeat;
      set.beat = c.hostBeat ? start * c.tempo / 60.0 / c.rate : 0;
    });
    const double kappa = hotvorlano::chopCoefs(c.tempo, c.rate).smoothing;
    auto at = [&](int i) { return double(out[0][size_t(i)]); };
    const int off = 64 + half, on = 64 + 2 * half;
    SCOPED_TRACE(testing::Message() << c.rate << " Hz, " << c.tempo << " bpm, Picote " << c.picote
                                    << (c.hostBeat ? "" : ", free"));
    EXPECT_NEAR(at(off - 1), 0.5, 1e-6);                 // still fully open
    EXPECT_NEAR(at(off), 0.5 * (1 - kappa), 1e-6);       // the first closing step
    EXPECT_LT(at(off + int(10 / kappa)), 0.5 * 1e-4);    // shut within ten time constants
    EXPECT_LT(at(on - 1), 0.5 * 1e-4);
    EXPECT_GT(at(on), at(on - 1) + 0.5 * kappa * 0.99);  // opening exactly on the next step
    EXPECT_NEAR(at(on + int(10 / kappa)), 0.5, 1e-4);
  }
}

// The 1.5 ms smoothing: the edges are neither clicks nor slow fades.
TEST(HotChopper, EdgesTakeAboutOneAndAHalfMilliseconds) {
  const auto k = hotvorlano::chopCoefs(120, 48000);
  EXPECT_NEAR(1 / k.smoothing, 0.0015 * 48000, 0.6);
  EXPECT_NEAR(k.latencyBeats, 64 * 2 / 48000.0, 1e-15);
  EXPECT_EQ(hotvorlano::chopOn(12.3, 0, 0), 1.0);
}

// Switched off in the middle of a silent window, the gain glides back to 1 and stays there.
TEST(HotChopper, SwitchedOffItGlidesOpen) {
  Rig rig(48000);
  hotvorlano::HotSettings s = cleanSettings();
  s.chopBeats = 1;
  const Signal in(2, std::vector<float>(48000, 0.5f));
  rig.run(in, s, 256, [](int start, hotvorlano::HotSettings& set) {
    if (start >= 18000) set.chopBeats = 0;
  });
  EXPECT_NEAR(rig.engine.chopGain, 1.0, 1e-12);
  EXPECT_EQ(rig.engine.meters.read().open, 1.0f);
}

// A host beat that is not a number leaves the chopper where it was instead of stopping it.
TEST(HotChopper, NonFiniteHostBeatAnchorsNothing) {
  Rig rig(48000);
  hotvorlano::HotSettings s = cleanSettings();
  s.chopBeats = 1;
  s.beatValid = true;
  s.beat = 3.0;
  rig.run(Signal(2, std::vector<float>(32, 0.5f)), s, 32);
  const double before = rig.engine.beatPos;
  s.beat = std::nan("");
  rig.run(Signal(2, std::vector<float>(32, 0.5f)), s, 32);
  EXPECT_DOUBLE_EQ(rig.engine.beatPos, before + 32 * 2 / 48000.0);
  EXPECT_EQ(rig.engine.lastHostBeat, 0.0);
}

}  // namespace
