// The HotVorlano bundle as a host loads it: what it tells hosts, that what it renders through the
// VST 3 layer is exactly the amplifier engine run directly with the same settings, tempo and beat,
// and that processing allocates nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "plugins/hotvorlano/HotEngine.h"
#include "tests/support/alloc_trap.h"
#include "tests/support/bundle_fixture.h"
#include "tools/host/libvst3host/Instance.h"
#include "tools/host/libvst3host/Module.h"

namespace {

using namespace vorlano::host;
namespace sb = Steinberg;
namespace sv = Steinberg::Vst;

Module& hotVorlano() { return vorlano::test::bundleModule(VORLANO_HOTVORLANO_BUNDLE); }

struct Started : vorlano::test::StartedBundle {
  explicit Started(double rate = 48000, int maxBlock = 1024) : StartedBundle(hotVorlano(), rate, maxBlock) {}
};

TEST(HotVorlanoBundle, DescribesItself) {
  vorlano::test::expectClassInfo(hotVorlano(), "TOVWORLDHotVVST3", "Hot Vorlano",
                                 "Fx|Distortion|Modulation", "1.0.0");
  void* obj = nullptr;
  EXPECT_EQ(hotVorlano().factory()->queryInterface(sb::IPluginFactory3::iid, &obj), sb::kNoInterface);

  Started s;
  const auto params = s.instance->parameters();
  ASSERT_EQ(params.size(), 16u);
  EXPECT_EQ(params[15].id, 1000u);
  EXPECT_EQ(params[15].stepCount, 8);
  EXPECT_EQ(params[3].stepCount, 6);
  EXPECT_EQ(params[5].stepCount, 3);
  EXPECT_EQ(params[9].stepCount, 4);
  EXPECT_NE(params[9].flags & sv::ParameterInfo::kIsList, 0);
  EXPECT_EQ(s.instance->valueText(3, 4.0 / 6.0), "1/16");
  EXPECT_EQ(s.instance->valueText(5, 1.0), "Robô");
  EXPECT_EQ(s.instance->valueText(9, 0.25), "Limpo");
  EXPECT_EQ(s.instance->valueText(1000, 1.0), "Vulcão");
}

TEST(HotVorlanoBundle, ReportsSixtyFourSamplesOfLatencyAtEveryRate) {
  for (double rate : {44100.0, 48000.0, 88200.0, 96000.0, 192000.0}) {
    Started s(rate);
    EXPECT_EQ(s.instance->processor().getLatencySamples(), 64u) << rate;
    EXPECT_EQ(s.instance->processor().getTailSamples(), sb::uint32(1.5 * rate)) << rate;
  }
}

// Plays noise through the bundle with host parameter changes, a host tempo and a moving beat, and
// compares, sample by sample, with the engine itself given the settings those mean.
TEST(HotVorlanoBundle, RendersWhatTheEngineRenders) {
  const double rate = 48000;
  Started s(rate);
  Block block(1024, true);
  // normalised → plain: HOT 100 v, Picote 6 v, Drive 100 v, Distorção 3 v, Redemoinho -95 + 190 v,
  // Ampli 4 v, Médio -15 + 30 v.
  const struct {
    sv::ParamID id;
    double normalized;
  } changes[] = {{0, 0.25}, {3, 2.0 / 6.0}, {4, 0.75}, {5, 1.0 / 3.0}, {8, 0.25}, {9, 0.75}, {11, 0.75}};
  for (const auto& c : changes) block.changes.add(c.id, 0, c.normalized);
  const float plain[15] = {25, -55, 90, 2, 75, 1, 35, 0.3f, -95 + 190 * 0.25f, 3, 0, -15 + 30 * 0.75f, 0, 100, 0};

  Transport transport{rate, 137.0, true, 0, 2.0};
  HotEngine engine;
  engine.prepare(rate, 2);
  std::vector<float> in[2], out[2];
  for (int c = 0; c < 2; ++c) {
    in[c].resize(1024);
    out[c].resize(1024);
  }
  uint32_t seed = 5;
  for (int b = 0; b < 60; ++b) {
    const int frames = b % 3 == 0 ? 1024 : 700;
    for (int i = 0; i < frames; ++i) {
      for (int c = 0; c < 2; ++c) {
        seed = seed * 1664525u + 1013904223u;
        block.in(c)[i] = in[c][i] = b < 40 ? 0.4f * (float(seed >> 8) / 8388608.0f - 1.0f) : 0.0f;
      }
    }
    transport.fill(block.context);
    const HotSettings settings = makeHotSettings(plain, transport.tempo, transport.beat(), true, false);
    ASSERT_EQ(block.run(s.instance->processor(), frames), sb::kResultOk);
    const float* ins[2] = {in[0].data(), in[1].data()};
    float* outs[2] = {out[0].data(), out[1].data()};
    engine.render(ins, outs, frames, settings);
    transport.position += frames;
    for (int c = 0; c < 2; ++c) {
      for (int i = 0; i < frames; ++i) ASSERT_EQ(block.out(c)[i], out[c][i]) << "block " << b << " frame " << i;
    }
  }
}

TEST(HotVorlanoBundle, ProcessAllocatesNothing) {
  Started s;
  Block block(1024, true);
  ASSERT_EQ(block.run(s.instance->processor(), 1024), sb::kResultOk);  // warm-up
  vorlano::test::AllocTrap trap;
  for (int i = 0; i < 40; ++i) {
    std::fill_n(block.in(0), 1024, 0.2f * float(i % 5));
    std::fill_n(block.in(1), 1024, -0.1f);
    block.changes.add(9, 0, double(i % 5) / 4.0);  // model switches: fades and cabinet designs
    block.changes.add(3, 0, i % 2 ? 1.0 : 0.0);
    block.changes.add(5, 0, double(i % 4) / 3.0);
    ASSERT_EQ(block.run(s.instance->processor(), i % 2 ? 1024 : 333), sb::kResultOk);
  }
  EXPECT_EQ(trap.allocations(), 0u);
  EXPECT_EQ(trap.locks(), 0u);
}

}  // namespace
