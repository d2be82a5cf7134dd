// The Murkett bundle as a host loads it: what it tells hosts, and that what it renders through the
// VST 3 layer is exactly the dirty delay run directly with the same settings.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>

#include "plugins/murkett/DelaySettings.h"
#include "plugins/murkett/DirtyDelay.h"
#include "tests/support/alloc_trap.h"
#include "tests/support/bundle_fixture.h"
#include "tools/host/libvst3host/Instance.h"
#include "tools/host/libvst3host/Module.h"

namespace {

using namespace vorlano::host;
namespace sb = Steinberg;
namespace sv = Steinberg::Vst;

Module& murkett() { return vorlano::test::bundleModule(VORLANO_MURKETT_BUNDLE); }

using vorlano::test::StartedBundle;

// What a started object shows a host (what a scan shows of its class: tests/vst3/products_test.cpp).
TEST(MurkettBundle, ParametersLatencyAndTail) {
  StartedBundle s(murkett());
  const auto params = s.instance->parameters();
  ASSERT_EQ(params.size(), 7u);
  EXPECT_EQ(params[6].id, 1000u);
  EXPECT_EQ(params[6].stepCount, 4);
  EXPECT_EQ(params[1].stepCount, 7);
  EXPECT_NE(params[1].flags & sv::ParameterInfo::kIsList, 0);
  EXPECT_EQ(s.instance->valueText(1, 5.0 / 7.0), "1/4");
  EXPECT_EQ(s.instance->valueText(1000, 1.0), "Dub infinito");
  EXPECT_EQ(s.instance->processor().getLatencySamples(), 0u);
  // The tail at the defaults, 3.38 s, in samples at 48 kHz.
  EXPECT_NEAR(double(s.instance->processor().getTailSamples()), 3.3776 * 48000, 48);
}

// Plays noise through the bundle with host parameter changes and compares, sample by sample, with
// the engine itself given the settings those changes mean.
TEST(MurkettBundle, RendersWhatTheEngineRenders) {
  StartedBundle s(murkett());
  Block block(1024, true);
  // normalised → plain: Tempo 20 + 1980 v, Feedback 95 v, Drive 40 v, Tom 300 + 15700 v, Mix 100 v.
  const struct {
    sv::ParamID id;
    double normalized;
  } changes[] = {{0, 0.25}, {2, 0.5}, {3, 0.75}, {4, 0.25}, {5, 0.5}};
  for (const auto& c : changes) block.changes.add(c.id, 0, c.normalized);
  const float plain[6] = {20 + 1980 * 0.25f, 0, 95 * 0.5f, 40 * 0.75f, 300 + 15700 * 0.25f, 50};

  murkett::DirtyDelay engine;
  ASSERT_TRUE(engine.prepare(48000, 2));
  const murkett::DelaySettings settings = murkett::makeDelaySettings(plain, 120);
  std::mt19937 noise(7);
  std::uniform_real_distribution<float> u(-0.5f, 0.5f);
  std::vector<float> in[2], out[2];
  for (int c = 0; c < 2; ++c) {
    in[c].resize(1024);
    out[c].resize(1024);
  }
  for (int b = 0; b < 40; ++b) {  // long enough for echoes of echoes
    const int frames = b % 3 == 0 ? 1024 : 700;
    for (int i = 0; i < frames; ++i) {
      block.in(0)[i] = in[0][i] = b < 4 ? u(noise) : 0.0f;
      block.in(1)[i] = in[1][i] = b < 4 ? u(noise) : 0.0f;
    }
    ASSERT_EQ(block.run(s.instance->processor(), frames), sb::kResultOk);
    const float* ins[2] = {in[0].data(), in[1].data()};
    float* outs[2] = {out[0].data(), out[1].data()};
    engine.process(ins, outs, frames, settings);
    for (int c = 0; c < 2; ++c) {
      for (int i = 0; i < frames; ++i) ASSERT_EQ(block.out(c)[i], out[c][i]) << "block " << b << " frame " << i;
    }
  }
}

TEST(MurkettBundle, ProcessAllocatesNothing) {
  StartedBundle s(murkett());
  Block block(1024, true);
  vorlano::test::AllocTrap trap;  // from the first render after setActive on
  ASSERT_EQ(block.run(s.instance->processor(), 1024), sb::kResultOk);
  for (int i = 0; i < 40; ++i) {
    std::fill_n(block.in(0), 1024, 0.2f * float(i % 5));
    std::fill_n(block.in(1), 1024, -0.1f);
    block.changes.add(3, 0, double(i % 10) / 10.0);
    block.changes.add(1, 0, i % 2 ? 5.0 / 7.0 : 0.0);
    ASSERT_EQ(block.run(s.instance->processor(), i % 2 ? 1024 : 333), sb::kResultOk);
  }
  EXPECT_EQ(trap.allocations(), 0u);
  EXPECT_EQ(trap.locks(), 0u);
}

}  // namespace
