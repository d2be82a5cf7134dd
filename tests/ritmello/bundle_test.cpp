// The Ritmello bundle as a host loads it: what it tells hosts, that the transport of the process
// context runs the groove exactly as the engine plays it, that the saved state carries the groove,
// what a player hears of swing changes, of steps that land half a sample away and of reversed
// hits, and that processing allocates nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/cf.h"
#include "plugins/ritmello/Fabrica.h"
#include "plugins/ritmello/Percu.h"
#include "resources/ritmello/Amostras.h"
#include "tests/ritmello/EngineRig.h"
#include "tests/support/alloc_trap.h"
#include "tests/support/Watchdog.h"
#include "tests/support/bundle_fixture.h"
#include "tests/support/state_blob.h"

namespace {

using namespace vorlano::host;
using vorlano::test::StartedBundle;
namespace sb = Steinberg;
namespace sv = Steinberg::Vst;

Module& ritmello() { return vorlano::test::bundleModule(VORLANO_RITMELLO_BUNDLE); }

// What a started object shows a host (what a scan shows of its class: tests/vst3/products_test.cpp).
TEST(RitmelloBundle, ParametersLatencyAndTail) {
  StartedBundle s(ritmello());
  EXPECT_TRUE(s.instance->isInstrument());
  const auto params = s.instance->parameters();
  ASSERT_GE(params.size(), 20u);
  EXPECT_EQ(params[19].id, 1000u);
  EXPECT_EQ(params[19].stepCount, 9);
  EXPECT_EQ(s.instance->valueText(0, 0.5), "Com o DAW");
  EXPECT_EQ(s.instance->valueText(17, 1.0), "1/32");
  EXPECT_EQ(s.instance->valueText(1000, 1.0), "Folha em branco");
  EXPECT_EQ(s.instance->processor().getLatencySamples(), 0u);
  EXPECT_NEAR(double(s.instance->processor().getTailSamples()), (0.4 * std::exp2(1.68) + 6) * 48000, 1);
}

// Renders the bundle with a playing transport in blocks of varying size and plays the engine
// directly with the same groove, settings and host position: the two agree sample for sample.
void rendersLikeTheEngine(bool playing) {
  StartedBundle s(ritmello());
  Block block(1024, false);
  Transport transport;
  transport.playing = playing;
  transport.startBeat = 3.3;

  ritmello::Percu engine;
  engine.prepare(48000, ritmelloAmostras);
  engine.groove = ritmello::le(ritmello::kFabrica[0].linhas);
  float values[ritmello::kParamCount];
  for (int i = 0; i < ritmello::kParamCount; ++i) values[i] = ritmello::kFabrica[0].values[i];
  const ritmello::PercuSettings settings = ritmello::makePercuSettings(values);
  std::vector<float> out[2] = {std::vector<float>(1024), std::vector<float>(1024)};

  double loudest = 0;
  for (int b = 0; b < 60; ++b) {
    const int frames = b % 3 == 0 ? 1024 : 517;
    transport.fill(block.context);
    ASSERT_EQ(block.run(s.instance->processor(), frames), sb::kResultOk);
    engine.begin(transport.beat(), 120, playing, settings);
    float* const o[2] = {out[0].data(), out[1].data()};
    engine.process(o, frames, settings);
    for (int c = 0; c < 2; ++c) {
      for (int i = 0; i < frames; ++i) {
        ASSERT_EQ(block.out(c)[i], out[c][size_t(i)]) << "block " << b << " frame " << i;
        loudest = std::max(loudest, double(std::fabs(out[c][size_t(i)])));
      }
    }
    transport.position += frames;
  }
  if (playing) {
    EXPECT_GT(loudest, 0.1);
  } else {
    EXPECT_LT(loudest, 1e-3);  // "Com o DAW" waits for the host
  }
}

TEST(RitmelloBundle, TheTransportRunsTheGrooveAsTheEngineDoes) { rendersLikeTheEngine(true); }
TEST(RitmelloBundle, AStoppedTransportLeavesItWaiting) { rendersLikeTheEngine(false); }

TEST(RitmelloBundle, TheStateCarriesTheGroove) {
  std::vector<uint8_t> saved;
  {
    StartedBundle a(ritmello());
    Block block(256, false);
    block.changes.add(1000, 0, 5.0 / 9.0);  // "Tambor de lata"
    ASSERT_EQ(block.run(a.instance->processor(), 256), sb::kResultOk);
    ASSERT_TRUE(a.instance->saveState(saved));
  }
  CFDictionaryRef dict = vorlano::test::stateDictionary(saved);
  ASSERT_NE(dict, nullptr);
  auto groove = static_cast<CFDataRef>(CFDictionaryGetValue(dict, CFSTR("groove")));
  ASSERT_NE(groove, nullptr);
  ASSERT_EQ(CFDataGetLength(groove), 168);
  const ritmello::Groove expected = ritmello::le(ritmello::kFabrica[5].linhas);
  EXPECT_EQ(std::memcmp(CFDataGetBytePtr(groove), &expected, 168), 0);
  CFRelease(dict);

  StartedBundle b(ritmello());
  ASSERT_EQ(b.instance->loadState(saved), sb::kResultOk);
  std::vector<uint8_t> again;
  ASSERT_TRUE(b.instance->saveState(again));
  EXPECT_EQ(again, saved);
}

// The parameters the renders below set, and the normalised values they set them to.
constexpr sv::ParamID kTocar = 0, kVelocidade = 1, kBalanco = 2, kEstranheza = 3, kDrive = 6, kDelay = 12,
                      kReverb = 15, kVolume = 18;
constexpr double kSozinho = 1.0, kDobro = 1.0, kZeroDb = 36.0 / 48.0;

// One instance playing a groove of the test's with the host's transport running from beat 0,
// every effect off and no strangeness, so that what comes out is the hits themselves.
struct Player {
  StartedBundle s{ritmello()};
  Block block{1024, false};
  Transport transport;
  std::vector<float> left;  // channel 0 of everything rendered so far

  explicit Player(const ritmello::Groove& groove, double swingPercent = 0, double tempo = 120) {
    std::vector<uint8_t> saved;
    EXPECT_TRUE(s.instance->saveState(saved));
    CFMutableDictionaryRef state = vorlano::test::stateDictionary(saved);
    if (state == nullptr) {
      ADD_FAILURE() << "the saved state is not a property list";
      return;
    }
    CFDataRef bytes = CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(&groove), sizeof groove);
    CFDictionarySetValue(state, CFSTR("groove"), bytes);
    EXPECT_EQ(s.instance->loadState(vorlano::test::stateBlob(state)), sb::kResultOk);
    CFRelease(bytes);
    CFRelease(state);
    transport.tempo = tempo;
    for (sv::ParamID off : {kEstranheza, kDrive, kDelay, kReverb}) set(off, 0.0);
    set(kVolume, kZeroDb);
    set(kBalanco, swingPercent / 100.0);
  }

  // From the next render on.
  void set(sv::ParamID id, double normalized) { block.changes.add(id, 0, normalized); }

  // `frames` more samples, in host blocks of at most 1024.
  void run(int frames) {
    while (frames > 0) {
      const int n = std::min(frames, block.maxFrames());
      transport.fill(block.context);
      ASSERT_EQ(block.run(s.processor(), n), sb::kResultOk);
      left.insert(left.end(), block.out(0), block.out(0) + n);
      transport.position += n;
      frames -= n;
    }
  }
};

// Swing moves the odd steps later. Turned up just after an odd step has sounded, it must not
// play that step again where the new swing puts it: until the next odd step the render is the
// same as one without the change.
TEST(RitmelloBundle, MoreSwingRightAfterAnOddStepDoesNotPlayItTwice) {
  const ritmello::Groove everyStep = vorlano::test::oneTrack(0, 6, "x");  // "Osso" on every step
  Player steady(everyStep, 25), changed(everyStep, 25);
  // 120 per minute: steps of 6000 samples; with 25 % swing step 1 sounds at 1.15 steps.
  steady.run(6930);
  changed.run(6930);
  changed.set(kBalanco, 0.75);  // step 1 would now lie at 1.45 steps, ahead of the clock
  steady.run(18900 - 6930);     // up to step 3 (3.15 steps without the change)
  changed.run(18900 - 6930);
  ASSERT_EQ(steady.left.size(), changed.left.size());
  double loudest = 0;
  for (size_t i = 0; i < steady.left.size(); ++i) {
    ASSERT_EQ(changed.left[i], steady.left[i]) << "sample " << i;
    loudest = std::max(loudest, double(std::fabs(steady.left[i])));
  }
  EXPECT_GT(loudest, 0.1);
}

// Renders whose step times fall exactly half a sample after the clock's samples, each of which
// once stopped the render from ever returning: they render their whole length in time.
TEST(RitmelloBundle, RendersThatLandStepsHalfASampleAwayEnd) {
  const struct {
    double tempo, speed, swingPercent, seconds;
  } cases[] = {
      // Steps of exactly 4096 samples at 48 kHz; odd steps 1.5 samples late, 117 of them exactly.
      {87.890625, kDobro, 0.06103515625, 20},
  };
  for (const auto& c : cases) {
    Player player(vorlano::test::oneTrack(0, 6, "x"), c.swingPercent, c.tempo);
    player.set(kVelocidade, c.speed);
    player.set(kTocar, kSozinho);
    const std::string what = "a render at " + std::to_string(c.tempo) + " per minute, swing " +
                             std::to_string(c.swingPercent) + " %";
    vorlano::test::finishesWithin(std::chrono::seconds(30), what, [&] { player.run(int(c.seconds * 48000)); });
  }
}

// A reversed hit plays its sound backwards and so ends on the sound's first samples: every
// sound starts from silence, so the hit fades out instead of ending in a jump to zero: its last
// three samples stay under 3 % of its peak (a sound that started at a third of full scale ended
// at about 45 % of its peak).
TEST(RitmelloBundle, ReversedHitsEndWithoutAClick) {
  for (int sound = 0; sound < ritmello::kBatidaCount; ++sound) {
    Player p(vorlano::test::oneTrack(0, sound, "<..............."));
    p.run(16000);  // the hit starts 1.9 steps (11400 samples) into the sound and plays back to its start
    size_t end = 0;  // one past the last sample of the hit
    double peak = 0;
    for (size_t i = 0; i < p.left.size(); ++i) {
      if (p.left[i] != 0.0f) end = i + 1;
      peak = std::max(peak, double(std::fabs(p.left[i])));
    }
    ASSERT_GT(peak, 0.1) << ritmello::kBatidas[sound].name;
    ASSERT_GT(end, 8000u) << ritmello::kBatidas[sound].name;
    double last = 0;
    for (size_t i = end - 3; i < end; ++i) last = std::max(last, double(std::fabs(p.left[i])));
    EXPECT_LT(last, 0.03 * peak) << ritmello::kBatidas[sound].name << " ends at sample " << end;
  }
}

TEST(RitmelloBundle, ProcessAllocatesNothing) {
  StartedBundle s(ritmello());
  Block block(1024, false);
  Transport transport;
  transport.fill(block.context);
  vorlano::test::AllocTrap trap;  // from the first render after setActive on
  ASSERT_EQ(block.run(s.instance->processor(), 1024), sb::kResultOk);
  for (int i = 0; i < 40; ++i) {
    transport.position += 1024;
    transport.fill(block.context);
    block.events.noteOn(i * 13 % 512, 0, 36 + i % 20, 0.8f);
    if (i % 8 == 0) block.events.noteOn(3, 0, 62, 0.5f);
    if (i % 8 == 4) block.events.noteOff(7, 0, 62);
    block.changes.add(3, 0, double(i % 10) / 10.0);
    block.changes.add(17, 0, double(i % 4) / 3.0);
    ASSERT_EQ(block.run(s.instance->processor(), i % 2 ? 1024 : 333), sb::kResultOk);
  }
  EXPECT_EQ(trap.allocations(), 0u);
  EXPECT_EQ(trap.locks(), 0u);
}

}  // namespace
