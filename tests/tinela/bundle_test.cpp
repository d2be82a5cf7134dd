// The Tinela bundle as a host loads it: what it tells hosts, notes from the host's event list at
// their sample offsets, the arpeggiator stepping by the tempo and transport of the process context,
// and a process call that allocates nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "tests/support/alloc_trap.h"
#include "tests/support/bundle_fixture.h"
#include "tools/host/libvst3host/Instance.h"
#include "tools/host/libvst3host/Module.h"

namespace {

using namespace vorlano::host;
namespace sb = Steinberg;
namespace sv = Steinberg::Vst;

constexpr double kRate = 48000;
constexpr int kBlock = 1024;
// The parameters the tests set: "Reverb", "Arpejo", "Arpejo: ritmo" ("1/4" is normalised 0),
// "Arpejo: segurar".
constexpr sv::ParamID kReverb = 5, kArpejo = 8, kRitmo = 10, kSegurar = 13;

Module& tinela() { return vorlano::test::bundleModule(VORLANO_TINELA_BUNDLE); }

// A started object with one block, a transport and everything rendered so far.
struct Started : vorlano::test::StartedBundle {
  Block block{kBlock, false};
  Transport transport;
  std::vector<float> left, right;

  Started() : StartedBundle(tinela(), kRate, kBlock) {}

  // One process call of `frames` with the transport as it stands, which it then advances.
  void run(int frames) {
    transport.fill(block.context);
    ASSERT_EQ(block.run(instance->processor(), frames), sb::kResultOk);
    left.insert(left.end(), block.out(0), block.out(0) + frames);
    right.insert(right.end(), block.out(1), block.out(1) + frames);
    transport.position += frames;
  }
  void runFor(long frames) {
    for (; frames > 0; frames -= kBlock) run(int(std::min<long>(frames, kBlock)));
  }
  // Starts of 64-sample windows whose peak jumps to more than twice the one before: plucks.
  std::vector<long> onsets() const {
    std::vector<long> at;
    double before = 0;
    for (size_t w = 0; w + 64 <= left.size(); w += 64) {
      double peak = 0;
      for (size_t i = w; i < w + 64; ++i) peak = std::max(peak, double(std::fabs(left[i]) + std::fabs(right[i])));
      if (peak > 0.02 && peak > 2 * before) at.push_back(long(w));
      before = peak;
    }
    return at;
  }
};

::testing::AssertionResult near(const std::vector<long>& got, const std::vector<long>& expected) {
  if (got.size() != expected.size()) {
    auto f = ::testing::AssertionFailure() << "onsets at";
    for (long g : got) f << " " << g;
    return f;
  }
  for (size_t i = 0; i < got.size(); ++i) {
    if (std::labs(got[i] - expected[i]) > 64) {
      return ::testing::AssertionFailure() << "onset " << i << " at " << got[i] << ", expected " << expected[i];
    }
  }
  return ::testing::AssertionSuccess();
}

// What a started object shows a host (what a scan shows of its class: tests/vst3/products_test.cpp).
TEST(TinelaBundle, ParametersLatencyAndTail) {
  Started s;
  EXPECT_TRUE(s.instance->isInstrument());
  const auto params = s.instance->parameters();
  ASSERT_EQ(params.size(), 14u + 1 + 130);
  EXPECT_EQ(params[14].id, 1000u);
  EXPECT_EQ(params[14].stepCount, 7);  // eight presets
  EXPECT_EQ(params[9].stepCount, 5);
  EXPECT_EQ(params[11].stepCount, 2);
  EXPECT_EQ(s.instance->valueText(9, 2.0 / 5.0), "Vaivém");
  EXPECT_EQ(s.instance->valueText(10, 4.0 / 5.0), "1/16 T");
  EXPECT_EQ(s.instance->valueText(1000, 6.0 / 7.0), "Arpejo: chuva");
  EXPECT_EQ(s.instance->processor().getLatencySamples(), 0u);
  EXPECT_NEAR(double(s.instance->processor().getTailSamples()), (0.4 * std::pow(2.0, 1.89) + 8) * kRate, 1);
}

TEST(TinelaBundle, PlaysNotesFromTheEventListAtTheirOffsets) {
  Started s;
  s.block.events.noteOn(300, 0, 69, 0.3f);
  s.block.events.noteOn(700, 3, 61, 1.0f);  // any channel
  s.run(kBlock);
  for (int i = 0; i < 300; ++i) ASSERT_EQ(s.left[size_t(i)], 0.0f) << i;
  float soft = 0, peak = 0;
  for (int i = 300; i < 700; ++i) soft = std::max(soft, std::fabs(s.left[size_t(i)]));
  for (float v : s.left) peak = std::max(peak, std::fabs(v));
  EXPECT_GT(soft, 0.01f);
  EXPECT_GT(peak, 2 * soft);
  EXPECT_TRUE(near(s.onsets(), {256, 640}));  // the windows that hold 300 and 700
  s.block.events.noteOff(0, 0, 69);
  s.block.events.noteOff(0, 3, 61);
  s.runFor(long(kRate));  // released: the tines fade
  float tail = 0;
  for (size_t i = s.left.size() - 1024; i < s.left.size(); ++i) tail = std::max(tail, std::fabs(s.left[i]));
  EXPECT_LT(tail, 0.25f * peak);
}

TEST(TinelaBundle, TheProcessContextDrivesTheArpeggiator) {
  const struct {
    double tempo;
    bool playing;
    double startBeat;
    std::vector<long> onsets;
  } cases[] = {
      {120, true, 0.5, {12000, 36000, 60000}},  // quarter steps on the host's beats 1, 2, 3
      {90, true, 2.25, {0, 24000, 56000}},      // 25 % into beat 2: caught at once, then 3 and 4
      {60, false, 7.3, {0, 48000}},             // stopped: from the key, at the tempo reported
  };
  for (const auto& c : cases) {
    Started s;
    s.transport = {kRate, c.tempo, c.playing, 0, c.startBeat};
    s.block.changes.add(kArpejo, 0, 1.0);
    s.block.changes.add(kRitmo, 0, 0.0);
    s.block.changes.add(kReverb, 0, 0.0);
    s.run(0);  // the parameters land before the key
    s.block.events.noteOn(0, 0, 69, 1.0f);
    s.runFor(72000);
    EXPECT_TRUE(near(s.onsets(), c.onsets)) << "tempo " << c.tempo << (c.playing ? " playing" : " stopped");
  }
}

TEST(TinelaBundle, ProcessAllocatesNothing) {
  Started s;
  s.transport.playing = true;
  s.block.changes.add(kArpejo, 0, 1.0);
  s.block.changes.add(kSegurar, 0, 1.0);
  vorlano::test::AllocTrap trap;  // from the first render after setActive on
  s.transport.fill(s.block.context);
  ASSERT_EQ(s.block.run(s.instance->processor(), kBlock), sb::kResultOk);
  s.transport.position += kBlock;
  for (int i = 0; i < 60; ++i) {
    s.block.events.noteOn(i * 17 % kBlock, 0, 55 + i % 24, 0.8f);
    if (i % 3 == 0) s.block.events.noteOff(900, 0, 55 + (i + 5) % 24);
    s.block.changes.add(0, 0, double(i % 10) / 10.0);
    s.block.changes.add(9, 0, double(i % 6) / 5.0);
    s.block.changes.add(2129, 10, 0.75);  // pitch bend
    s.block.changes.add(2064, 20, i % 2 ? 1.0 : 0.0);  // sustain
    if (i == 30) s.transport.playing = false;
    s.transport.fill(s.block.context);
    ASSERT_EQ(s.block.run(s.instance->processor(), i % 2 ? kBlock : 555), sb::kResultOk);
    s.transport.position += i % 2 ? kBlock : 555;
  }
  EXPECT_EQ(trap.allocations(), 0u);
  EXPECT_EQ(trap.locks(), 0u);
}

}  // namespace
