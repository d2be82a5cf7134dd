// Each bundle played on an audio thread while the host's main thread saves and loads its state,
// sets its parameters and reads their texts, as a host does while the user works on a project
// that plays. What is heard stays finite, every state the plug-in wrote it takes back, and (in
// the thread-sanitizer build) no two threads touch the same memory unordered.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/bundle_fixture.h"
#include "tools/host/libvst3host/Instance.h"

namespace {

using namespace vorlano::host;
namespace sb = Steinberg;
namespace sv = Steinberg::Vst;

constexpr int kBlock = 256;
constexpr int kMainRounds = 40;
constexpr long kMinBlocks = 200;  // the main thread keeps working at least this long

struct AudioThreadResult {
  long blocks = 0;
  long nonFinite = 0;
  long failedCalls = 0;
};

// Plays until told to stop: noise into effects, a changing chord into instruments, and now and
// then an automation point (a program change among them), as a host's audio thread does.
void play(sv::IAudioProcessor& processor, bool instrument, const std::vector<sv::ParamID>& automated,
          const std::atomic<bool>& stop, std::atomic<long>& blocks, AudioThreadResult& result) {
  Block block(kBlock, !instrument);
  block.processMode = sv::kRealtime;
  Transport transport{48000, 124, true, 0, 0};
  std::mt19937 random(11);
  std::uniform_real_distribution<float> noise(-0.3f, 0.3f);
  for (long b = 0; !stop.load(std::memory_order_acquire); ++b) {
    if (instrument) {
      const int pitch = 48 + int(b % 24);
      if (b % 8 == 0) block.events.noteOn(int(b % kBlock), 0, pitch, 0.8f);
      if (b % 8 == 5) block.events.noteOff(0, 0, pitch - 5);
    } else {
      for (int c = 0; c < 2; ++c)
        for (int i = 0; i < kBlock; ++i) block.in(c)[i] = noise(random);
    }
    if (b % 5 == 0 && !automated.empty())
      block.changes.add(automated[size_t(b / 5) % automated.size()], int(b % kBlock), double(b % 11) / 10.0);
    transport.fill(block.context);
    if (block.run(processor, kBlock) != sb::kResultOk) ++result.failedCalls;
    transport.position += kBlock;
    for (int c = 0; c < 2; ++c)
      for (int i = 0; i < kBlock; ++i)
        if (!std::isfinite(block.out(c)[i])) ++result.nonFinite;
    result.blocks = b + 1;
    blocks.store(b + 1, std::memory_order_release);
  }
}

class HostThreads : public testing::TestWithParam<const char*> {};

TEST_P(HostThreads, MainThreadWorksWhileTheAudioThreadPlays) {
  const std::string product = GetParam();
  vorlano::test::StartedBundle s(vorlano::test::bundleModule(std::string(VORLANO_VST3_DIR) + "/" +
                                                             product + ".vst3"),
                                 48000, kBlock);
  ASSERT_NE(s.instance, nullptr);
  Instance& in = *s.instance;
  std::vector<sv::ParamID> ids;
  for (const sv::ParameterInfo& info : in.parameters())
    if (!(info.flags & sv::ParameterInfo::kIsHidden)) ids.push_back(info.id);
  const std::optional<sv::ParamID> preset = in.programChangeParameter();
  ASSERT_TRUE(preset.has_value());

  std::atomic<bool> stop{false};
  std::atomic<long> blocks{0};
  AudioThreadResult audio;
  std::thread audioThread(play, std::ref(in.processor()), in.isInstrument(), std::cref(ids),
                          std::cref(stop), std::ref(blocks), std::ref(audio));

  sv::IEditController& controller = in.controller();
  std::mt19937 random(5);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  int refusedStates = 0, emptyTexts = 0;
  std::vector<uint8_t> state;
  while (blocks.load(std::memory_order_acquire) == 0) std::this_thread::yield();
  for (int round = 0; round < kMainRounds || blocks.load(std::memory_order_acquire) < kMinBlocks; ++round) {
    for (sv::ParamID id : ids) {
      const double value = unit(random);
      if (id != *preset || round % 4 == 0) controller.setParamNormalized(id, value);
      if (in.valueText(id, controller.getParamNormalized(id)).empty()) ++emptyTexts;
    }
    if (in.saveState(state)) {
      if (in.loadState(state) != sb::kResultOk) ++refusedStates;
    } else {
      ++refusedStates;
    }
    s.loop.pump();
  }
  stop.store(true, std::memory_order_release);
  audioThread.join();
  s.loop.pump();

  EXPECT_EQ(refusedStates, 0);
  EXPECT_EQ(emptyTexts, 0);
  EXPECT_GE(audio.blocks, kMinBlocks);
  EXPECT_EQ(audio.failedCalls, 0);
  EXPECT_EQ(audio.nonFinite, 0);
}

INSTANTIATE_TEST_SUITE_P(Bundles, HostThreads,
                         testing::Values("Murkett", "Umbravel", "HotVorlano", "Ritmello", "Slidora", "Tinela"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
