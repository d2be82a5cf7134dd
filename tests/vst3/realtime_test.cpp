// process() in the steady state, after setActive and a first block, allocates nothing and takes
// no lock: parameter changes, program changes, notes and hidden MIDI parameters included. Checked with the
// allocation trap, which counts on the calling thread (the one that calls process here).
#include "tests/support/alloc_trap.h"
#include "tests/vst3/TestBundles.h"

namespace vorlano::test {
namespace {

TEST(Realtime, EffectProcessAllocatesNothing) {
  StartedBundle s(effectModule());
  Block block(512, true);
  ASSERT_EQ(block.run(s.processor(), 512), sb::kResultOk);  // warm-up
  vorlano::test::AllocTrap trap;
  for (int i = 0; i < 50; ++i) {
    std::fill_n(block.in(0), 512, 0.1f * float(i % 7));
    block.changes.add(0, 0, double(i % 10) / 10.0);
    block.changes.add(2, 17, 0.5);
    block.changes.add(kPresetId, 3, double(i % 3) / 2.0);  // a program change in every block
    ASSERT_EQ(block.run(s.processor(), i % 2 == 0 ? 512 : 300), sb::kResultOk);
  }
  sv::ProcessContext& ctx = block.context;
  Transport{48000, 133, true, 4096, 0}.fill(ctx);
  ASSERT_EQ(block.run(s.processor(), 512), sb::kResultOk);
  EXPECT_EQ(trap.allocations(), 0u);
  EXPECT_EQ(trap.locks(), 0u);
  // The last program asked for (49 % 3 = 1, "Alto") is applied on the host's next UI-thread call.
  EXPECT_DOUBLE_EQ(plainValue(s.controller(), 0), 12.0);
}

TEST(Realtime, InstrumentProcessAllocatesNothing) {
  StartedBundle s(instrumentModule());
  Block block(2048, false);
  ASSERT_EQ(block.run(s.processor(), 2048), sb::kResultOk);  // warm-up
  vorlano::test::AllocTrap trap;
  for (int i = 0; i < 50; ++i) {
    block.events.noteOn(i % 100, 0, 40 + i % 30, 0.7f);
    block.events.noteOff(1500, 0, 40 + i % 30);
    block.changes.add(1, 0, 0.25);
    block.changes.add(kPitchBendId, 10, 0.75);
    block.changes.add(kMidiFirst + 64, 20, 1.0);
    block.changes.add(kPresetId, 30, double(i % 2));  // "Teste", "Grave" in turn
    ASSERT_EQ(block.run(s.processor(), 2048), sb::kResultOk);  // two slices each
  }
  EXPECT_EQ(trap.allocations(), 0u);
}

}  // namespace
}  // namespace vorlano::test
