// The host's beat through every bundle whose engine follows it (the kalimba's arpeggiator, the
// groove sequencer, the amplifier's chopper, the trombone's tempo-synchronised delay): with the host
// playing at a beat far beyond any song, or at the largest beat the bridge still takes, a second
// renders in bounded time and gives numbers, not a hung render thread.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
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
      SCOPED_TRACE(std::string(f.bundle) + " at beat " + std::to_string(beat));
      // Everything the render touches belongs to the work, which a hang leaves running.
      struct Run {
        vorlano::test::StartedBundle started;
        Block block;
        Transport transport;
        bool ok = true;  // every call succeeded and gave numbers
        Run(const Follower& f, double beat)
            : started(vorlano::test::bundleModule(f.bundle), kRate, kBlock), block(kBlock, f.effect),
              transport{kRate, 120.0, true, 0, beat} {}
      };
      auto run = std::make_shared<Run>(f, beat);
      for (int i = 0; i < kBlock; ++i) run->block.in(0)[i] = run->block.in(1)[i] = float(0.5 * std::sin(0.05 * i));
      f.setUp(run->block);
      vorlano::test::finishesWithin(std::chrono::seconds(60), "a second of rendering", [run] {
        for (int done = 0; done < int(kRate); done += kBlock) {
          run->transport.fill(run->block.context);
          if (run->block.run(run->started.instance->processor(), kBlock) != sb::kResultOk) run->ok = false;
          for (int i = 0; i < kBlock; ++i) {
            run->ok = run->ok && std::isfinite(run->block.out(0)[i]) && std::isfinite(run->block.out(1)[i]);
          }
          run->transport.position += kBlock;
        }
      });
      EXPECT_TRUE(run->ok);
    }
  }
}

}  // namespace
