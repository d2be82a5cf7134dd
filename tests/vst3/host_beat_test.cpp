// The host's beat through every bundle whose engine follows it (the kalimba's arpeggiator, the
// groove sequencer, the amplifier's chopper, the trombone's tempo-synchronised delay): with the host
// playing at a beat far beyond any song, or at the largest beat the bridge still takes, a second
// renders in bounded time and gives numbers, not a hung render thread.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <string>

#include "tests/support/Watchdog.h"
#include "tests/support/bundle_fixture.h"
#include "tools/host/libvst3host/Instance.h"

namespace {

using namespace vorlano::host;
namespace sb = Steinberg;
namespace sv = Steinberg::Vst;

constexpr int kBlock = 1024;
constexpr double kRate = 48000;

struct Follower {
  const char* bundle;
  bool effect;
  std::function<void(Block&)> setUp;  // the first block: what makes the engine follow the beat
};

TEST(HostBeat, BeatFollowingBundlesRenderASecondAtAnyBeat) {
  const Follower followers[] = {
      {VORLANO_TINELA_BUNDLE, false,
       [](Block& b) {
         b.changes.add(8, 0, 1.0);  // "Arpejo"
         b.events.noteOn(0, 0, 61, 0.8f);
         b.events.noteOn(0, 0, 65, 0.8f);
       }},
      {VORLANO_RITMELLO_BUNDLE, false, [](Block&) {}},  // "Tocar" is "Com o DAW" by default
      {VORLANO_HOTVORLANO_BUNDLE, true, [](Block& b) { b.changes.add(3, 0, 4.0 / 6.0); }},  // "Picote" 1/16
      {VORLANO_SLIDORA_BUNDLE, false, [](Block& b) { b.events.noteOn(0, 0, 60, 0.8f); }},
  };
  const double largest = std::nextafter(0x1p40, 0.0);  // the bridge still takes this one
  for (const Follower& f : followers) {
    for (double beat : {1e19, -1e19, largest, -largest}) {
      const std::string what = std::string(f.bundle) + " at beat " + std::to_string(beat);
      SCOPED_TRACE(what);
      vorlano::test::StartedBundle started(vorlano::test::bundleModule(f.bundle), kRate, kBlock);
      Block block(kBlock, f.effect);
      for (int i = 0; i < kBlock; ++i) block.in(0)[i] = block.in(1)[i] = float(0.5 * std::sin(0.05 * i));
      f.setUp(block);
      Transport transport{kRate, 120.0, true, 0, beat};
      vorlano::test::finishesWithin(std::chrono::seconds(60), what, [&] {
        bool finite = true;
        for (int done = 0; done < int(kRate); done += kBlock) {
          transport.fill(block.context);
          ASSERT_EQ(block.run(started.instance->processor(), kBlock), sb::kResultOk);
          for (int i = 0; i < kBlock; ++i) finite = finite && std::isfinite(block.out(0)[i]) && std::isfinite(block.out(1)[i]);
          transport.position += kBlock;
        }
        EXPECT_TRUE(finite);
      });
    }
  }
}

}  // namespace
