// The arpeggiator over a recording instrument: the orders of its six modes, step times against the
// host's tempo and transport, swing, octaves, hold and the latch toggle, and the hand-over of notes
// when it is switched.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "plugins/tinela/Arp.h"
#include "tests/support/Watchdog.h"

namespace {

// The instrument: remembers every call and the sample it came at.
struct Player {
  struct Call {
    bool on;
    int note;
    int velocity;
    long at;
  };
  std::vector<Call> calls;
  long now = 0;
  void noteOn(int note, int velocity) { calls.push_back({true, note, velocity, now}); }
  void noteOff(int note) { calls.push_back({false, note, 0, now}); }

  std::vector<long> onsets() const {
    std::vector<long> at;
    for (const Call& c : calls) {
      if (c.on && (at.empty() || at.back() != c.at)) at.push_back(c.at);
    }
    return at;
  }
  std::set<int> sounding() const {
    std::set<int> on;
    for (const Call& c : calls) {
      if (c.on) {
        on.insert(c.note);
      } else {
        on.erase(c.note);
      }
    }
    return on;
  }
};

constexpr double kRate = 48000;
constexpr long kSixteenth = 6000;  // samples per 1/16 at 120 beats per minute

// A host around one arpeggiator: blocks of frames with its tempo, beat and transport, and events
// at sample offsets inside a block, applied as the component applies them.
struct Rig {
  tinela::Arp arp;
  tinela::ArpSettings s{1, 0, tinela::kSobe, 0.25, 1, 0};
  Player inst;
  double tempo = 120;
  bool playing = false;
  double hostBeat = 0;

  struct Event {
    int offset;
    std::function<void(Rig&)> apply;
  };

  void block(int frames, const std::vector<Event>& events = {}) {
    arp.begin(inst, hostBeat, tempo, playing, kRate, s);
    int p = 0;
    auto renderTo = [&](int target) {
      arp.play(inst, target - p, s, [&](int, int count) { inst.now += count; });
      p = target;
    };
    for (const Event& e : events) {
      renderTo(e.offset);
      e.apply(*this);
    }
    renderTo(frames);
    hostBeat += frames * tempo / 60.0 / kRate;
  }
  void run(long frames) {
    for (; frames > 0; frames -= 512) block(int(std::min(frames, 512L)));
  }
  void press(int note, int velocity = 100) { arp.press(inst, note, velocity, s); }
  void lift(int note) { arp.lift(inst, note, s); }
  void toggle(int note, int velocity = 100) { arp.toggle(inst, note, velocity, s); }

  // The notes each of the next `count` 1/16 steps starts, from the present sample on; a step
  // that starts nothing gives an empty entry. Every note must start on a step.
  std::vector<std::vector<int>> steps(int count) {
    const long from = inst.now;
    const size_t before = inst.calls.size();
    run(count * kSixteenth);
    std::vector<std::vector<int>> out(static_cast<size_t>(count));
    for (size_t i = before; i < inst.calls.size(); ++i) {
      const Player::Call& c = inst.calls[i];
      if (!c.on) continue;
      EXPECT_EQ((c.at - from) % kSixteenth, 0) << "note " << c.note << " off the grid at " << c.at;
      out[size_t((c.at - from) / kSixteenth)].push_back(c.note);
    }
    return out;
  }
};

using Steps = std::vector<std::vector<int>>;

TEST(Arp, OrdersOfTheModes) {
  const struct {
    int32_t mode, octaves;
    std::vector<int> keys;
    Steps expected;
  } cases[] = {
      {tinela::kSobe, 3, {60}, {{60}, {72}, {84}, {60}}},
      {tinela::kDesce, 3, {60}, {{84}, {72}, {60}, {84}}},
      {tinela::kSobe, 2, {110}, {{110}, {}, {110}, {}}},  // 122 is above 120: a silent step
      {tinela::kVaivem, 1, {60}, {{60}, {60}, {60}}},
      {tinela::kVaivem, 1, {60, 64}, {{60}, {64}, {60}, {64}}},
      {tinela::kVaivem, 1, {67, 60, 64}, {{60}, {64}, {67}, {64}, {60}, {64}}},
      {tinela::kVaivem, 2, {60, 64}, {{60}, {64}, {72}, {76}, {72}, {64}, {60}}},
      {tinela::kTocada, 1, {64, 60, 67}, {{64}, {60}, {67}, {64}}},
      {tinela::kSobe, 1, {64, 60, 67}, {{60}, {64}, {67}, {60}}},
      {tinela::kDesce, 2, {64, 60}, {{76}, {72}, {64}, {60}, {76}}},
      {tinela::kAcorde, 3, {64, 60}, {{60, 64}, {72, 76}, {84, 88}, {60, 64}}},
  };
  for (const auto& c : cases) {
    Rig r;
    r.s.mode = c.mode;
    r.s.octaves = c.octaves;
    r.block(0);
    for (int k : c.keys) r.press(k);
    Steps got = r.steps(int(c.expected.size()));
    for (auto& step : got) std::sort(step.begin(), step.end());
    EXPECT_EQ(got, c.expected) << "mode " << c.mode << " octaves " << c.octaves;
  }
}

TEST(Arp, RandomOrderNeverRepeatsAnIndexTwiceInARow) {
  Rig r;
  r.s.mode = tinela::kAcaso;
  r.s.octaves = 2;
  r.block(0);
  for (int k : {60, 64, 67}) r.press(k);
  const Steps got = r.steps(300);
  std::map<int, int> seen;
  for (size_t i = 0; i < got.size(); ++i) {
    ASSERT_EQ(got[i].size(), 1u);
    ++seen[got[i][0]];
    if (i > 0) {
      EXPECT_NE(got[i][0], got[i - 1][0]) << "step " << i;
    }
  }
  EXPECT_EQ(seen.size(), 6u);  // every key in both octaves

  Rig one;
  one.s.mode = tinela::kAcaso;
  one.block(0);
  one.press(62);
  EXPECT_EQ(one.steps(5), (Steps{{62}, {62}, {62}, {62}, {62}}));
}

// With the host stopped the clock runs by itself at the tempo the host reports, from the first
// key on; every step releases the one before.
TEST(Arp, FreeRunningStepsAtTheReportedTempo) {
  for (double tempo : {120.0, 60.0, 173.0}) {
    Rig r;
    r.tempo = tempo;
    r.run(3000);  // some time passes before the key
    const long keyAt = r.inst.now + 100;
    r.block(512, {{100, [](Rig& g) { g.press(60); }}});
    r.run(long(4 * 0.25 * 60 / tempo * kRate));
    const auto onsets = r.inst.onsets();
    ASSERT_GE(onsets.size(), 4u) << tempo;
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(onsets[i], keyAt + long(std::ceil(double(i) * 0.25 * 60 / tempo * kRate - 1e-6))) << tempo;
    }
    EXPECT_EQ(r.inst.sounding(), std::set<int>{60});
  }
}

TEST(Arp, SwingDelaysEveryOddStepByAThirdOfAStep) {
  Rig r;
  r.s.stepBeats = 0.5;
  r.s.swing = 1.0;
  r.block(0);
  r.press(60);
  r.run(60000);
  const std::vector<long> expected = {0, 16000, 24000, 40000, 48000};  // (i + 1/3) × 0.5 beats when odd
  EXPECT_EQ(r.inst.onsets(), expected);
}

// While the host plays its beat is the clock: a first key early in a step plays that step at once,
// one later than 40 % into it waits for the next.
TEST(Arp, FollowsTheHostGridWhilePlaying) {
  const struct {
    double beat;
    std::vector<long> onsets;
  } cases[] = {
      {1.05, {0, 4800, 10800}},   // 20 % into step 4: caught late, then 1.25, 1.5
      {1.15, {2400, 8400}},       // 60 %: waits for 1.25
      {1.0, {0, 6000}},           // on the step (1.5 falls on the run's last sample: not yet)
      {-0.3, {1200, 7200}},       // count-in: the grid runs through negative beats
  };
  for (const auto& c : cases) {
    Rig r;
    r.playing = true;
    r.hostBeat = c.beat;
    r.block(0);
    r.press(60);
    r.run(12000);
    EXPECT_EQ(r.inst.onsets(), c.onsets) << "beat " << c.beat;
  }
}

TEST(Arp, HostJumpsRealignWithoutFiringMidStep) {
  Rig r;
  r.playing = true;
  r.hostBeat = 2.0;
  r.block(0);
  r.press(60);
  r.run(1200);
  ASSERT_EQ(r.inst.onsets(), (std::vector<long>{0}));
  r.hostBeat = 1.1;  // back by more than 0.02 beats
  r.run(6000);
  EXPECT_EQ(r.inst.onsets(), (std::vector<long>{0, 1200 + 3600}));  // at 1.25, not at 1.1

  // A drift of less than 0.02 beats keeps the grid: the step just played does not play again.
  Rig d;
  d.playing = true;
  d.hostBeat = 1.0;
  d.block(0);
  d.press(60);
  d.block(480);
  d.hostBeat -= 0.015;
  d.block(480);
  EXPECT_EQ(d.inst.onsets(), (std::vector<long>{0}));
}

TEST(Arp, StoppingRestartsTheCountAtBeatZero) {
  Rig r;
  r.playing = true;
  r.hostBeat = 7.65;  // 60 % into a step: the key waits for 7.75
  r.block(0);
  r.press(60);
  r.run(2400);  // up to 7.75, whose step would be the next sample
  const size_t before = r.inst.onsets().size();
  ASSERT_EQ(before, 0u);
  r.playing = false;
  r.block(512);
  const auto onsets = r.inst.onsets();
  ASSERT_EQ(onsets.size(), before + 1);
  EXPECT_EQ(onsets.back(), 2400);  // step 0 at once
  EXPECT_DOUBLE_EQ(r.arp.beat, 512 * 120.0 / 60 / kRate);
}

TEST(Arp, ANewStepLengthRealigns) {
  Rig r;
  r.block(0);
  r.press(60);
  r.run(7000);  // steps at 0 and 6000; the beat is 0.29
  r.s.stepBeats = 0.5;
  r.run(12000);
  EXPECT_EQ(r.inst.onsets(), (std::vector<long>{0, 6000, 12000}));  // the next 1/8 at beat 0.5
}

// The step clock is bounded whatever beat it is given, here straight from a host, past the
// framework's own bound: a second renders in a moment, and no step fires where steps can no longer
// be told from the beat.
TEST(Arp, AnyHostBeatRendersInBoundedTime) {
  for (double beat : {2.3e18, 1e19, -1e19, 1e300, -1e300, HUGE_VAL, std::nan("")}) {
    SCOPED_TRACE(beat);
    auto steps = std::make_shared<size_t>(0);
    vorlano::test::finishesWithin(std::chrono::seconds(20), "a second of arpeggio", [beat, steps] {
      Rig r;
      r.playing = true;
      r.hostBeat = beat;
      r.s.swing = 0.5;
      r.block(512, {{0, [](Rig& rig) { rig.press(60); }}});
      r.run(long(kRate));
      *steps = r.inst.onsets().size();
    });
    EXPECT_LE(*steps, 2u);
  }
  // Within the framework's bound the grid still holds: a sixteenth every 6000 samples.
  Rig r;
  r.playing = true;
  r.hostBeat = 0x1p39;
  r.block(512, {{0, [](Rig& rig) { rig.press(60); }}});
  r.run(6 * kSixteenth);
  const std::vector<long> at = r.inst.onsets();
  ASSERT_GE(at.size(), 6u);
  for (size_t k = 1; k < at.size(); ++k) EXPECT_NEAR(double(at[k] - at[k - 1]), double(kSixteenth), 16) << k;
}

TEST(Arp, HoldLatchesLiftedKeysUntilANewChord) {
  Rig r;
  r.s.hold = 1;
  r.block(0);
  r.press(60);
  r.press(64);
  r.lift(60);
  r.lift(64);
  EXPECT_EQ(r.steps(4), (Steps{{60}, {64}, {60}, {64}}));
  r.press(67);
  r.press(72);
  EXPECT_EQ(r.steps(2), (Steps{{67}, {72}}));  // the latched chord is gone
  // Hold off: latched keys are dropped at the next block and the arpeggio falls silent.
  r.lift(67);
  r.lift(72);
  r.s.hold = 0;
  r.block(16);
  EXPECT_EQ(r.arp.count, 0);
  EXPECT_TRUE(r.inst.sounding().empty());
}

TEST(Arp, ToggleLatchesAndDropsSingleKeys) {
  Rig r;
  r.s.hold = 1;
  r.block(0);
  r.toggle(61, 122);
  ASSERT_EQ(r.arp.count, 1);
  EXPECT_EQ(r.arp.keys[0].down, 0);
  r.toggle(65);
  EXPECT_EQ(r.steps(2), (Steps{{61}, {65}}));  // first-key start: step 0 at once
  EXPECT_EQ(r.inst.calls[0].velocity, 122);
  r.toggle(61);
  r.toggle(65);
  EXPECT_EQ(r.arp.count, 0);
  EXPECT_TRUE(r.inst.sounding().empty());  // the last one out stops the arpeggio at once

  for (auto [on, hold] : {std::pair{1, 0}, std::pair{0, 1}}) {
    Rig off;
    off.s.on = uint8_t(on);
    off.s.hold = uint8_t(hold);
    off.block(0);
    off.toggle(61);
    EXPECT_EQ(off.arp.count, 0);
    EXPECT_TRUE(off.inst.calls.empty());
  }
}

TEST(Arp, OffPlaysStraightAndSwitchingHandsTheKeysOver) {
  Rig r;
  r.s.on = 0;
  r.block(0);
  r.press(60, 90);
  r.press(64, 80);
  ASSERT_EQ(r.inst.calls.size(), 2u);
  EXPECT_TRUE(r.inst.calls[1].on && r.inst.calls[1].note == 64 && r.inst.calls[1].velocity == 80);
  r.run(5000);
  EXPECT_EQ(r.inst.calls.size(), 2u);  // no steps while off
  r.lift(64);
  EXPECT_EQ(r.inst.sounding(), std::set<int>{60});

  r.s.on = 1;
  r.s.hold = 1;
  r.block(0);  // switched on: the directly sounding key is released, its arpeggio starts
  EXPECT_TRUE(r.inst.sounding().empty());
  EXPECT_EQ(r.steps(2), (Steps{{60}, {60}}));
  r.toggle(67);
  r.s.on = 0;
  r.block(0);  // switched off: the step's notes are released and the latched key dropped
  EXPECT_TRUE(r.inst.sounding().empty());
  EXPECT_EQ(r.arp.count, 1);
  EXPECT_EQ(r.arp.keys[0].note, 60);
}

TEST(Arp, LiftingTheLastKeyStopsAtOnce) {
  Rig r;
  r.block(0);
  r.press(60);
  r.press(62);
  r.block(100);
  r.lift(60);
  EXPECT_FALSE(r.inst.sounding().empty());  // the step's note rings until the next step
  r.lift(62);
  EXPECT_TRUE(r.inst.sounding().empty());
}

TEST(Arp, KeepsAtMost64Keys) {
  Rig r;
  r.block(0);
  for (int k = 0; k < 70; ++k) r.press(k);
  EXPECT_EQ(r.arp.count, 64);
  r.press(10, 50);  // already there: new velocity, same place
  EXPECT_EQ(r.arp.count, 64);
  EXPECT_EQ(r.arp.keys[10].velocity, 50);
}

TEST(Arp, HostResetKeepsLatchedKeysAndClearDropsAll) {
  Rig r;
  r.s.hold = 1;
  r.block(0);
  r.press(60);
  r.lift(60);
  r.press(64);  // a new chord: 60 is gone, 64 held
  r.toggle(67);
  r.block(100);
  r.arp.hostReset();
  ASSERT_EQ(r.arp.count, 1);
  EXPECT_EQ(r.arp.keys[0].note, 67);
  EXPECT_EQ(r.arp.soundingCount, 0);
  EXPECT_EQ(r.arp.stepCount, 0);
  EXPECT_EQ(r.arp.lastStep, tinela::Arp::kNone);
  r.run(6000);  // the latched key plays on from the next step
  EXPECT_TRUE(r.inst.calls.back().on);
  EXPECT_EQ(r.inst.calls.back().note, 67);
  r.arp.clear(r.inst);
  EXPECT_EQ(r.arp.count, 0);
  EXPECT_EQ(r.arp.soundingCount, 0);
}

TEST(ArpSettings, FromTheParameters) {
  const float values[6] = {1, 3.4f, 2, 2.6f, 60, 0.4f};
  const tinela::ArpSettings s = tinela::makeArpSettings(values);
  EXPECT_EQ(s.on, 1);
  EXPECT_EQ(s.mode, tinela::kAcaso);
  EXPECT_DOUBLE_EQ(s.stepBeats, 1.0 / 3.0);
  EXPECT_EQ(s.octaves, 3);
  EXPECT_DOUBLE_EQ(s.swing, 0.6);
  EXPECT_EQ(s.hold, 0);
  const double passos[6] = {1, 0.5, 1.0 / 3.0, 0.25, 1.0 / 6.0, 0.125};
  for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(tinela::kPassos[i], passos[i]);
}

}  // namespace
