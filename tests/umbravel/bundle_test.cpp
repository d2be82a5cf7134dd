// The Umbravel bundle as a host loads it: a room falls silent after the tail the bundle reports,
// and rendering allocates nothing, from the first render after setActive on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/alloc_trap.h"
#include "tests/support/bundle_fixture.h"
#include "tools/host/libvst3host/Instance.h"
#include "tools/host/libvst3host/Module.h"

namespace {

using namespace vorlano::host;
namespace sb = Steinberg;
namespace sv = Steinberg::Vst;

Module& umbravel() { return vorlano::test::bundleModule(VORLANO_UMBRAVEL_BUNDLE); }

constexpr sv::ParamID kLugar = 0, kCortaGrave = 4;
constexpr double kLowestCut = 0.0, kDefaultCut = -1.0;  // -1: the parameter left alone

// Half a second of noise into a built-in room, then silence: after the tail the bundle reports
// for the room (its stretched recording plus 50 ms) nothing is left to hear, and within half a
// second more the output is exact zeros, the time the room's high-pass takes to die away below
// its flush floor even at its lowest cut-off. A flush of one filter state at a time could leave
// a slowly dying DC behind that kept the output from falling silent for seconds.
TEST(UmbravelBundle, RoomsFallSilentAfterTheirTail) {
  const double rate = 48000;
  const struct {
    int room;
    double cut;  // normalised "Corta grave"
  } cases[] = {{1, kDefaultCut}, {2, kDefaultCut}, {3, kDefaultCut}, {4, kDefaultCut}, {5, kDefaultCut},
               {6, kDefaultCut}, {7, kDefaultCut}, {2, kLowestCut},  {2, 0.1},         {1, 0.1}};
  for (const auto& c : cases) {
    vorlano::test::StartedBundle s(umbravel(), rate);
    Block block(1024, true);  // offline: the room's response is built inside the render
    block.changes.add(kLugar, 0, c.room / 7.0);
    if (c.cut >= 0) block.changes.add(kCortaGrave, 0, c.cut);
    ASSERT_EQ(block.run(s.instance->processor(), 1024), sb::kResultOk);  // the room takes over
    const double tail = double(s.instance->processor().getTailSamples());
    const size_t loud = size_t(0.5 * rate), total = loud + size_t(tail + 2 * rate);
    uint32_t seed = 2;
    size_t lastSound = 0;
    double afterTail = 0;
    for (size_t at = 0; at < total; at += 1024) {
      for (int i = 0; i < 1024; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const float x = at + size_t(i) < loud ? 0.5f * (float(seed >> 8) / 8388608.0f - 1.0f) : 0.0f;
        block.in(0)[i] = block.in(1)[i] = x;
      }
      ASSERT_EQ(block.run(s.instance->processor(), 1024), sb::kResultOk);
      for (int ch = 0; ch < 2; ++ch) {
        for (int i = 0; i < 1024; ++i) {
          const float y = block.out(ch)[i];
          if (y != 0.0f) lastSound = std::max(lastSound, at + size_t(i));
          if (double(at + size_t(i)) > double(loud) + tail) afterTail = std::max(afterTail, double(std::fabs(y)));
        }
      }
    }
    const std::string where =
        "room " + std::to_string(c.room) + (c.cut < 0 ? "" : ", Corta grave at " + std::to_string(c.cut));
    EXPECT_GT(lastSound, loud) << where;
    EXPECT_LT(afterTail, 1e-6) << where;  // -120 dB
    EXPECT_LT(double(lastSound), double(loud) + tail + 0.5 * rate)
        << where << ": sound " << double(lastSound - loud) / rate << " s after the input, tail " << tail / rate
        << " s";
  }
}

TEST(UmbravelBundle, ProcessAllocatesNothing) {
  vorlano::test::StartedBundle s(umbravel());
  Block block(1024, true);
  block.processMode = sv::kRealtime;
  vorlano::test::AllocTrap trap;  // from the first render after setActive on
  for (int i = 0; i < 40; ++i) {
    std::fill_n(block.in(0), 1024, 0.2f * float(i % 5));
    std::fill_n(block.in(1), 1024, -0.1f);
    block.changes.add(5, 0, double(i % 10) / 10.0);  // "Tom"
    block.changes.add(9, 0, double(i % 4) / 3.0);    // "Mix"
    ASSERT_EQ(block.run(s.instance->processor(), i % 2 ? 1024 : 333), sb::kResultOk);
  }
  EXPECT_EQ(trap.allocations(), 0u);
  EXPECT_EQ(trap.locks(), 0u);
}

}  // namespace
