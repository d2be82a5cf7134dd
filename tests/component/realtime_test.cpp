// The render path of both modes does not allocate and takes no mutex once the component is
// initialised: render calls, parameter reads and writes from the audio thread, and MIDI.
#include "tests/component/TestPlugins.h"
#include "tests/support/alloc_trap.h"

using namespace vorlano::test;

namespace {

// Checks that rendering, parameter access and MIDI handling stay free of allocations and locks
// after setup. Both tests follow one order: initialize, render once, create the AllocTrap, loop,
// read its counters.
TEST(Realtime, EffectRenderNeitherAllocatesNorLocks) {
  Unit u(effectComponent());
  StereoIO io(1156);
  u.set(kAudioUnitProperty_SetRenderCallback, io.callback(), kAudioUnitScope_Input);
  struct Notify {
    static OSStatus proc(void*, AudioUnitRenderActionFlags*, const AudioTimeStamp*, UInt32, UInt32,
                         AudioBufferList*) {
      return noErr;
    }
  };
  AudioUnitAddRenderNotify(u, &Notify::proc, nullptr);
  ASSERT_EQ(AudioUnitInitialize(u), noErr);
  ASSERT_EQ(render(u, 512, io.buffers(512)), noErr);  // warm-up

  // Created after the warm-up, so memory taken during setup or the first render is not counted.
  vorlano::test::AllocTrap trap;
  for (int i = 0; i < 50; ++i) {
    AudioUnitSetParameter(u, 0, kAudioUnitScope_Global, 0, float(i % 7), 0);
    float v;
    AudioUnitGetParameter(u, 2, kAudioUnitScope_Global, 0, &v);
    if (i == 20) AudioUnitReset(u, kAudioUnitScope_Global, 0);
    // Alternates 64 and 1156 frames, so changing slice sizes must not cause a buffer to be resized
    // either.
    ASSERT_EQ(render(u, i % 2 ? 1156 : 64, io.buffers(1156)), noErr);
  }
  EXPECT_EQ(trap.allocations(), 0u);
  EXPECT_EQ(trap.locks(), 0u);
}

TEST(Realtime, InstrumentRenderNeitherAllocatesNorLocks) {
  Unit u(instrumentComponent());
  StereoIO io(1156);
  ASSERT_EQ(AudioUnitInitialize(u), noErr);
  ASSERT_EQ(render(u, 512, io.buffers(512)), noErr);

  vorlano::test::AllocTrap trap;
  for (int i = 0; i < 50; ++i) {
    // Notes 40 to 59 start and stop, and the bend is 70 * 128 = 8960, above the centre of 8192.
    // Later offsets pass the 256-frame slice: 37 * 7 = 259.
    MusicDeviceMIDIEvent(u, 0x90, UInt32(40 + i % 20), 100, UInt32(i * 7));
    MusicDeviceMIDIEvent(u, 0x80, UInt32(40 + i % 20), 0, UInt32(i * 11));
    MusicDeviceMIDIEvent(u, 0xE0, 0, 70, 3);
    ASSERT_EQ(render(u, 256, io.buffers(256)), noErr);
  }
  EXPECT_EQ(trap.allocations(), 0u);
  EXPECT_EQ(trap.locks(), 0u);
}

}  // namespace
