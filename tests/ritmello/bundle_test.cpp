// The Ritmello bundle as a host loads it: what it tells hosts, that the transport of the process
// context runs the groove exactly as the engine plays it, that the saved state carries the groove,
// and that processing allocates nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "platform/cf.h"
#include "plugins/ritmello/Fabrica.h"
#include "plugins/ritmello/Percu.h"
#include "resources/ritmello/Amostras.h"
#include "tests/support/alloc_trap.h"
#include "tests/support/state_blob.h"
#include "tests/vst3/BundleHost.h"

namespace {

using namespace vst3test;

Module& ritmello() {
  static std::unique_ptr<Module> m = openModule(VORLANO_RITMELLO_BUNDLE);
  return *m;
}

TEST(RitmelloBundle, DescribesItself) {
  sb::IPluginFactory& factory = *ritmello().factory();
  sb::PClassInfo ci;
  ASSERT_EQ(factory.getClassInfo(0, &ci), sb::kResultOk);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(ci.cid), 16), "TOVWORLDRtMlVST3");
  EXPECT_STREQ(ci.name, "Ritmello");
  void* obj = nullptr;
  ASSERT_EQ(factory.queryInterface(sb::IPluginFactory3::iid, &obj), sb::kResultOk);
  auto* third = static_cast<sb::IPluginFactory3*>(obj);
  sb::PClassInfo2 ci2;
  ASSERT_EQ(third->getClassInfo2(0, &ci2), sb::kResultOk);
  EXPECT_STREQ(ci2.subCategories, "Instrument|Sampler");
  EXPECT_STREQ(ci2.version, "1.0.0");
  sb::PClassInfoW wide;
  ASSERT_EQ(third->getClassInfoUnicode(0, &wide), sb::kResultOk);
  EXPECT_EQ(utf8(wide.name), "Ritmello");
  EXPECT_EQ(utf8(wide.version), "1.0.0");

  Started s(ritmello());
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
  Started s(ritmello());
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
    Started a(ritmello());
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

  Started b(ritmello());
  ASSERT_EQ(b.instance->loadState(saved), sb::kResultOk);
  std::vector<uint8_t> again;
  ASSERT_TRUE(b.instance->saveState(again));
  EXPECT_EQ(again, saved);
}

TEST(RitmelloBundle, ProcessAllocatesNothing) {
  Started s(ritmello());
  Block block(1024, false);
  Transport transport;
  transport.fill(block.context);
  ASSERT_EQ(block.run(s.instance->processor(), 1024), sb::kResultOk);  // warm-up
  vorlano::test::AllocTrap trap;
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
