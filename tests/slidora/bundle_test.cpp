// The Slidora bundle as a host loads it: what it tells hosts, that notes and the hidden MIDI
// parameters from the host reach the engine (what it renders through the VST 3 layer is the
// Trombone run directly with the same calls at the same offsets), that held notes sound in tune,
// and that process allocates nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "tests/slidora/SlidoraRig.h"
#include "tests/support/PitchEstimate.h"
#include "tests/support/alloc_trap.h"
#include "tests/support/bundle_fixture.h"
#include "tools/host/libvst3host/Instance.h"
#include "tools/host/libvst3host/Module.h"

namespace {

using namespace vorlano::host;
using namespace vorlano::test;
namespace sb = Steinberg;
namespace sv = Steinberg::Vst;

constexpr sv::ParamID kMidi = 2000;      // + controller number
constexpr sv::ParamID kPitchBend = 2129;

Module& bundle() { return vorlano::test::bundleModule(VORLANO_SLIDORA_BUNDLE); }

struct Started : vorlano::test::StartedBundle {
  Started() : StartedBundle(bundle()) {}
};

// What a started object shows a host (what a scan shows of its class: tests/vst3/products_test.cpp).
TEST(SlidoraBundle, ParametersLatencyAndTail) {
  Started s;
  EXPECT_TRUE(s.instance->isInstrument());
  const auto params = s.instance->parameters();
  ASSERT_EQ(params.size(), 16u + 1u + 130u);  // the table, "Preset", the hidden MIDI controllers
  EXPECT_EQ(params[16].id, 1000u);
  EXPECT_EQ(params[16].stepCount, 9);
  EXPECT_EQ(params[10].stepCount, 4);
  EXPECT_EQ(s.instance->valueText(10, 1.0), "1/16");
  EXPECT_EQ(s.instance->valueText(10, 0.25), "1/8 pontuada");
  EXPECT_EQ(s.instance->valueText(1000, 1.0), "Zoológico");
  EXPECT_EQ(s.instance->processor().getLatencySamples(), 0u);
  // The tail at "Tamanho" 50: 0.4 · 2^2.1 + 12 s.
  EXPECT_NEAR(double(s.instance->processor().getTailSamples()), (0.4 * std::exp2(2.1) + 12) * 48000, 1);
}

// Notes from the host's event list and the hidden controller and bend parameters, in blocks of
// varying size, against the engine given the same calls at the same offsets.
TEST(SlidoraBundle, RendersWhatTheEngineRenders) {
  Started s;
  Block block(1024, false);
  auto engine = preparedEngine(48000);
  const slidora::TromboneSettings defaults = settingsWith({});
  using T = slidora::Trombone;
  std::vector<float> left(1024), right(1024);
  for (int b = 0; b < 12; ++b) {
    const int frames = b % 3 == 0 ? 1024 : 600;
    std::vector<Action> actions;
    switch (b) {
      case 0:
        block.events.noteOn(10, 0, 48, 0.8f);  // velocity lround(0.8 · 127) = 102
        actions.push_back({10, [](T& e) { e.noteOn(48, 102); }});
        block.changes.add(kMidi + 1, 300, 1.0);  // modulation wheel
        actions.push_back({300, [](T& e) { e.setWheel(1.0); }});
        break;
      case 1:
        block.changes.add(kPitchBend, 100, 0.75);  // 12288: +3 semitones
        actions.push_back({100, [](T& e) { e.setBend((12288.0 - 8192.0) / 8192.0 * 6.0); }});
        block.events.noteOn(200, 3, 55, 1.0f);  // Solo: a legato retarget
        actions.push_back({200, [](T& e) { e.noteOn(55, 127); }});
        break;
      case 2:
        block.changes.add(kMidi + 64, 50, 1.0);  // pedal down
        actions.push_back({50, [](T& e) { e.setSustain(true); }});
        block.events.noteOff(120, 0, 55);
        actions.push_back({120, [](T& e) { e.noteOff(55); }});
        block.events.noteOff(130, 0, 48);
        actions.push_back({130, [](T& e) { e.noteOff(48); }});
        break;
      case 4:
        block.changes.add(kMidi + 64, 0, 0.0);  // pedal up
        actions.push_back({0, [](T& e) { e.setSustain(false); }});
        block.changes.add(kPitchBend, 0, 0.5);
        actions.push_back({0, [](T& e) { e.setBend(0.0); }});
        block.events.noteOn(5000, 0, 31, 0.5f);  // an eye, at the last frame of the block
        actions.push_back({599, [](T& e) { e.noteOn(31, 64); }});
        break;
      case 6:
        block.events.noteOn(0, 0, 62, 0.002f);  // velocity 0: a note-off (of nothing here)
        actions.push_back({0, [](T& e) { e.noteOff(62); }});
        block.events.noteOn(1, 0, 40, 0.3f);
        actions.push_back({1, [](T& e) { e.noteOn(40, 38); }});
        block.changes.add(kMidi + 123, 500, 0.0);  // all notes off
        actions.push_back({500, [](T& e) { e.allNotesOff(false); }});
        break;
      case 9:
        block.changes.add(kMidi + 120, 200, 0.0);  // all sound off
        actions.push_back({200, [](T& e) { e.allNotesOff(true); }});
        break;
      default: break;
    }
    ASSERT_EQ(block.run(s.instance->processor(), frames), sb::kResultOk);
    renderLikeTheComponent(*engine, defaults, actions, left.data(), right.data(), frames);
    double loudest = 0;
    for (int i = 0; i < frames; ++i) {
      ASSERT_EQ(block.out(0)[i], left[i]) << "block " << b << " frame " << i;
      ASSERT_EQ(block.out(1)[i], right[i]) << "block " << b << " frame " << i;
      loudest = std::max(loudest, double(std::fabs(left[i])));
    }
    if (b == 1) {
      EXPECT_GT(loudest, 0.1) << "the notes sound";
    }
  }
}

// A sustained dry note sounds at its MIDI pitch once its attack is over, in every zone: the soft
// low recording, and the three others at and far from their roots (notes 54 and up all read the
// highest one). Measured over four seconds, so that the voice's slow pitch drift averages out.
TEST(SlidoraBundle, SustainedNotesSoundAtTheirPitch) {
  struct Case {
    int note;
    float velocity;
    int zone;
  } cases[] = {{45, 0.3f, 0}, {40, 0.8f, 1}, {44, 0.8f, 1}, {49, 0.8f, 2}, {53, 0.8f, 2},
               {55, 0.8f, 3}, {58, 0.8f, 3}, {70, 0.8f, 3}};
  constexpr int kRate = 48000, kBlock = 1024;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    EXPECT_EQ(slidora::zoneFor(c.note, std::lround(c.velocity * 127) / 127.0), c.zone);
    Started s;
    Block block(kBlock, false);
    for (int id : {slidora::kUaUa, slidora::kTuba, slidora::kBichosAmount, slidora::kDistorcao,
                   slidora::kFlangerAmount, slidora::kDelayAmount, slidora::kReverbAmount, slidora::kViagem}) {
      block.changes.add(sv::ParamID(id), 0, 0.0);
    }
    block.events.noteOn(0, 0, c.note, c.velocity);
    std::vector<double> held;
    for (int done = 0; done < kRate * 9 / 2; done += kBlock) {
      ASSERT_EQ(block.run(s.instance->processor(), kBlock), sb::kResultOk);
      if (done >= kRate / 2) held.insert(held.end(), block.out(0), block.out(0) + kBlock);
    }
    const double hz = vorlano::test::midiHz(c.note);
    EXPECT_NEAR(vorlano::test::cents(vorlano::test::estimateHz(held, kRate, hz), hz), 0, 2.0);
  }
}

TEST(SlidoraBundle, ProcessAllocatesNothing) {
  Started s;
  Block block(1024, false);
  block.events.noteOn(0, 0, 60, 0.9f);
  vorlano::test::AllocTrap trap;  // from the first render after setActive on
  ASSERT_EQ(block.run(s.instance->processor(), 1024), sb::kResultOk);
  for (int i = 0; i < 60; ++i) {
    block.events.noteOn(i % 200, 0, 36 + i % 40, 0.7f);
    block.events.noteOff(900, 0, 36 + (i + 20) % 40);
    block.changes.add(kPitchBend, 10, double(i % 7) / 7.0);
    block.changes.add(kMidi + 1, 20, double(i % 3) / 2.0);
    block.changes.add(kMidi + 64, 30, i % 2 ? 1.0 : 0.0);
    block.changes.add(14, 0, double(i % 5) / 4.0);  // "Viagem"
    block.changes.add(15, 0, i % 11 ? 1.0 : 0.0);   // switching Solo releases every voice
    ASSERT_EQ(block.run(s.instance->processor(), i % 2 ? 1024 : 333), sb::kResultOk);
  }
  EXPECT_EQ(trap.allocations(), 0u);
  EXPECT_EQ(trap.locks(), 0u);
}

}  // namespace
