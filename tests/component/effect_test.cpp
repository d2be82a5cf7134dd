// Effect initialise and render framing, driven through AudioUnitRender with a host input callback.
#include <cmath>
#include <limits>

#include "tests/component/TestPlugins.h"
#include "tests/plugins/TestObservations.h"
#include "tests/support/HostClock.h"

using namespace vorlano::test;

namespace {

using testplugins::Counters;

// The test plug-in reports its internal counts through property 64000. The struct starts zeroed,
// so a failed read is reported and the caller then compares zeros rather than garbage.
Counters counters(const Unit& u) {
  Counters c{};
  EXPECT_EQ(u.get(64000, c), noErr);
  return c;
}

// An initialised effect fed by a stereo ramp.
struct EffectRig {
  Unit u{effectComponent()};
  StereoIO io{2048};
  EffectRig() {
    // The right channel is the negative of the left, so swapped or duplicated channels give a
    // wrong sign. Frame 0 is zero on both sides and proves nothing, which is why the comparisons
    // use later frames: frame 1000 holds about 1.0 on the left and -1.0 on the right.
    for (UInt32 i = 0; i < 2048; ++i) {
      io.in[0][i] = float(i) * 0.001f;
      io.in[1][i] = -float(i) * 0.001f;
    }
    EXPECT_EQ(u.set(kAudioUnitProperty_SetRenderCallback, io.callback(), kAudioUnitScope_Input), noErr);
    EXPECT_EQ(AudioUnitInitialize(u), noErr);
  }
};

// Copies the flags at the moment of each notification, so the values before and after a render can
// be compared once it has returned. The reference passed at registration must point to the log
// itself.
struct NotifyLog {
  std::vector<AudioUnitRenderActionFlags> flags;
  static OSStatus proc(void* ref, AudioUnitRenderActionFlags* f, const AudioTimeStamp*, UInt32, UInt32,
                       AudioBufferList*) {
    static_cast<NotifyLog*>(ref)->flags.push_back(*f);
    return noErr;
  }
};

TEST(EffectInitialize, FormatsMustMatch) {
  Unit u(effectComponent());
  AudioStreamBasicDescription f{};
  u.get(kAudioUnitProperty_StreamFormat, f, kAudioUnitScope_Input);
  f.mChannelsPerFrame = 1;
  ASSERT_EQ(u.set(kAudioUnitProperty_StreamFormat, f, kAudioUnitScope_Input), noErr);
  EXPECT_EQ(AudioUnitInitialize(u), kAudioUnitErr_FormatNotSupported);
  // With the channels equal again, the sample rate is the one remaining difference: 48000 on the
  // input against the output's default.
  f.mChannelsPerFrame = 2;
  f.mSampleRate = 48000;
  ASSERT_EQ(u.set(kAudioUnitProperty_StreamFormat, f, kAudioUnitScope_Input), noErr);
  EXPECT_EQ(AudioUnitInitialize(u), kAudioUnitErr_FormatNotSupported);
  ASSERT_EQ(u.set(kAudioUnitProperty_SampleRate, Float64(48000), kAudioUnitScope_Output), noErr);
  EXPECT_EQ(AudioUnitInitialize(u), noErr);
  // Initialising a unit that is already initialised also succeeds.
  EXPECT_EQ(AudioUnitInitialize(u), noErr);
  EXPECT_EQ(counters(u).sampleRate, 48000.0);
}

TEST(EffectRender, ArgumentAndStateErrorsInOrder) {
  Unit u(effectComponent());
  StereoIO io(2048);
  AudioTimeStamp ts = stamp();
  EXPECT_EQ(AudioUnitRender(u, nullptr, nullptr, 0, 64, io.buffers(64)), kAudio_ParamError);
  EXPECT_EQ(AudioUnitRender(u, nullptr, &ts, 0, 64, nullptr), kAudio_ParamError);
  // Starts at 1 so that reading 0 below proves the property was really written.
  OSStatus last = 1;
  EXPECT_EQ(u.get(kAudioUnitProperty_LastRenderError, last), noErr);
  EXPECT_EQ(last, 0);  // missing arguments are not recorded

  EXPECT_EQ(render(u, 64, io.buffers(64)), kAudioUnitErr_Uninitialized);
  EXPECT_EQ(u.get(kAudioUnitProperty_LastRenderError, last), noErr);
  EXPECT_EQ(last, kAudioUnitErr_Uninitialized);
  EXPECT_EQ(u.get(kAudioUnitProperty_LastRenderError, last), noErr);
  EXPECT_EQ(last, 0);  // read once

  ASSERT_EQ(AudioUnitInitialize(u), noErr);
  EXPECT_EQ(AudioUnitRender(u, nullptr, &ts, 1, 64, io.buffers(64)), kAudioUnitErr_InvalidElement);
  // One frame above the default limit of 1156. The buffers have room for 2048, so the refusal
  // comes from the limit and not from their size.
  EXPECT_EQ(render(u, 1157, io.buffers(1157)), kAudioUnitErr_TooManyFramesToProcess);

  // Neither callback nor connection: both notifications, the second flagged, output untouched.
  NotifyLog notes;
  AudioUnitAddRenderNotify(u, &NotifyLog::proc, &notes);
  EXPECT_EQ(render(u, 64, io.buffers(64)), kAudioUnitErr_NoConnection);
  ASSERT_EQ(notes.flags.size(), 2u);
  EXPECT_EQ(notes.flags[0], kAudioUnitRenderAction_PreRender);
  EXPECT_EQ(notes.flags[1], kAudioUnitRenderAction_PostRender | kAudioUnitRenderAction_PostRenderError);
  // The buffer still holds the -9 it had before the render, so the failure wrote neither silence
  // nor stale audio.
  EXPECT_EQ(io.out[0][0], -9.0f);
  EXPECT_EQ(u.get(kAudioUnitProperty_LastRenderError, last), noErr);
  EXPECT_EQ(last, kAudioUnitErr_NoConnection);
}

TEST(EffectRender, RendersUpToMaxFramesAndNotifiesAroundIt) {
  EffectRig r;
  NotifyLog notes;
  AudioUnitAddRenderNotify(r.u, &NotifyLog::proc, &notes);
  // The caller passes the silence bit in. Both notifications see it, yet the caller gets 0 back,
  // because sound was rendered.
  AudioUnitRenderActionFlags flags = kAudioUnitRenderAction_OutputIsSilence;
  EXPECT_EQ(render(r.u, 1156, r.io.buffers(1156), &flags), noErr);
  EXPECT_EQ(flags, 0u);
  EXPECT_EQ(r.io.out[0][1000], r.io.in[0][1000]);
  EXPECT_EQ(r.io.out[1][1155], r.io.in[1][1155]);
  // A block of zero frames succeeds and still sends its pair of notifications, which brings the
  // count to four.
  EXPECT_EQ(render(r.u, 0, r.io.buffers(0)), noErr);
  ASSERT_EQ(notes.flags.size(), 4u);
  EXPECT_EQ(notes.flags[0], kAudioUnitRenderAction_PreRender | kAudioUnitRenderAction_OutputIsSilence);
  EXPECT_EQ(notes.flags[1], kAudioUnitRenderAction_PostRender | kAudioUnitRenderAction_OutputIsSilence);
  AudioUnitRemoveRenderNotify(r.u, &NotifyLog::proc, &notes);
  // After the removal a further render must leave the log at four entries.
  render(r.u, 16, r.io.buffers(16));
  EXPECT_EQ(notes.flags.size(), 4u);
}

TEST(EffectRender, BufferCountMismatchIsRecorded) {
  EffectRig r;
  // One buffer for a stereo unit. Its size is right for 64 float frames, so the buffer count alone
  // is at fault.
  AudioBufferList one{1, {{1, 64 * 4, r.io.out[0].data()}}};
  EXPECT_EQ(render(r.u, 64, &one), kAudio_ParamError);
  OSStatus last = 0;
  // This parameter error is kept for the host to read, whereas the same code returned for a
  // missing time stamp or buffer list is not.
  r.u.get(kAudioUnitProperty_LastRenderError, last);
  EXPECT_EQ(last, kAudio_ParamError);
}

TEST(EffectRender, NullOutputPointersComeBackAsScratch) {
  EffectRig r;
  // 20 * log10(2) is about 6.02 dB, a gain of 2. The doubled samples show that the returned
  // pointers hold processed audio and not the raw input.
  r.u.setParam(0, 20.0f * std::log10(2.0f));
  // Zeroed, so both data pointers start null and the unit has to supply memory and fill in the
  // sizes: 128 frames of 4 bytes make 512.
  AudioBufferListN<2> list{};
  list.mNumberBuffers = 2;
  ASSERT_EQ(render(r.u, 128, list.list()), noErr);
  for (int c = 0; c < 2; ++c) {
    ASSERT_NE(list.mBuffers[c].mData, nullptr);
    EXPECT_EQ(list.mBuffers[c].mDataByteSize, 128u * 4);
    EXPECT_NEAR(static_cast<float*>(list.mBuffers[c].mData)[100], 2 * r.io.in[c][100], 1e-6);
  }
}

TEST(EffectRender, ResetClearsOnceBypassFreezesTheEngine) {
  EffectRig r;
  render(r.u, 256, r.io.buffers(256));
  EXPECT_EQ(counters(r.u).processedFrames, 256.0);
  // The reset takes effect in a later render. Of the two blocks that follow, the first clears and
  // the second does not, so the clear count is 1. The frame count restarts as well: 100 + 100
  // gives 200, not 456.
  AudioUnitReset(r.u, kAudioUnitScope_Global, 0);
  render(r.u, 100, r.io.buffers(100));
  render(r.u, 100, r.io.buffers(100));
  EXPECT_EQ(counters(r.u).clears, 1.0);
  EXPECT_EQ(counters(r.u).processedFrames, 200.0);

  r.u.setParam(1, 2.0f);  // "Mudo": the engine would output silence
  ASSERT_EQ(r.u.set(kAudioUnitProperty_BypassEffect, UInt32(1)), noErr);
  UInt32 on = 0;
  r.u.get(kAudioUnitProperty_BypassEffect, on);
  EXPECT_EQ(on, 1u);
  render(r.u, 512, r.io.buffers(512));
  // An exact match with the input shows that the muted engine was not heard, and that bypass
  // applies no gain or rounding.
  for (int c = 0; c < 2; ++c) {
    for (int i = 0; i < 512; ++i) ASSERT_EQ(r.io.out[c][i], r.io.in[c][i]);
  }
  // The 512 bypassed frames are not counted, so the engine was not run for them.
  EXPECT_EQ(counters(r.u).processedFrames, 200.0);

  // Switching bypass off raises a reset; switching it off again does not.
  r.u.set(kAudioUnitProperty_BypassEffect, UInt32(0));
  r.u.set(kAudioUnitProperty_BypassEffect, UInt32(0));
  // Two renders follow the two writes, and the clear count rises by just one, from 1 to 2. A
  // second reset would have made it 3.
  render(r.u, 64, r.io.buffers(64));
  render(r.u, 64, r.io.buffers(64));
  EXPECT_EQ(counters(r.u).clears, 2.0);
  // Parameter 1 is still at mute, so silence here shows that the engine is back in the path.
  EXPECT_EQ(r.io.out[0][10], 0.0f);
}

TEST(EffectRender, InPlaceBypassKeepsTheSignal) {
  EffectRig r;
  r.u.set(kAudioUnitProperty_BypassEffect, UInt32(1));
  // The host's input callback points the input at the very buffers it will render into.
  struct InPlace {
    static OSStatus pull(void* ref, AudioUnitRenderActionFlags*, const AudioTimeStamp*, UInt32,
                         UInt32 frames, AudioBufferList* io) {
      auto* rig = static_cast<EffectRig*>(ref);
      for (UInt32 c = 0; c < io->mNumberBuffers; ++c) {
        // Input and output now share memory, so the bypass copy has the same source and
        // destination. Clearing the output before reading the input would lose the signal.
        std::copy_n(rig->io.in[c].data(), frames, rig->io.out[c].data());
        io->mBuffers[c].mData = rig->io.out[c].data();
      }
      return noErr;
    }
  };
  // Takes the place of the callback the rig installed, so this pull alone supplies the input.
  r.u.set(kAudioUnitProperty_SetRenderCallback, AURenderCallbackStruct{&InPlace::pull, &r},
          kAudioUnitScope_Input);
  ASSERT_EQ(render(r.u, 32, r.io.buffers(32)), noErr);
  EXPECT_EQ(r.io.out[0][31], r.io.in[0][31]);
  EXPECT_EQ(r.io.out[1][7], r.io.in[1][7]);
}

TEST(EffectRender, HostTempoOnlyWhenUsable) {
  EffectRig r;
  vorlano::test::HostClock host;
  r.u.set(kAudioUnitProperty_HostCallbacks, host.callbacks(false));
  // The cases run in order on one unit, and a refused tempo leaves the last accepted one in force.
  // The first row sets 90, which the refused rows must keep. The bounds are probed from both
  // sides: 1 is refused and 1.5 accepted, 10000 accepted and 10001 refused. The row with status -1
  // carries a plausible 140, so the status alone must reject it.
  struct Case {
    OSStatus status;
    double reported;
    double kept;
  } cases[] = {
      {noErr, 90, 90},
      {noErr, 0, 90},
      {noErr, 1, 90},
      {-1, 140, 90},
      {noErr, std::numeric_limits<double>::infinity(), 90},
      {noErr, std::numeric_limits<double>::quiet_NaN(), 90},
      {noErr, 10001, 90},
      {noErr, 10000, 10000},
      {noErr, 1.5, 1.5},
  };
  for (const Case& c : cases) {
    host.tempoStatus = c.status;
    host.tempo = c.reported;
    render(r.u, 16, r.io.buffers(16));
    EXPECT_EQ(counters(r.u).tempo, c.kept) << c.reported;
  }
}

TEST(EffectRender, ConnectionPullsFromTheSourceUnit) {
  EffectRig source;
  Unit u(effectComponent());
  // Output 0 of the source feeds input 0 of the second unit. The source is already initialised by
  // its rig and has its own input callback, so rendering the second unit pulls through both.
  AudioUnitConnection conn{source.u.au, 0, 0};
  ASSERT_EQ(u.set(kAudioUnitProperty_MakeConnection, conn, kAudioUnitScope_Input), noErr);
  ASSERT_EQ(AudioUnitInitialize(u), noErr);
  StereoIO io(64);
  // About -6.02 dB, a gain of one half, set on the second unit only. Frame 40 enters the source as
  // 0.04 and must leave the chain as 0.02.
  u.setParam(0, -20.0f * std::log10(2.0f));
  ASSERT_EQ(render(u, 64, io.buffers(64)), noErr);
  EXPECT_NEAR(io.out[0][40], source.io.in[0][40] / 2, 1e-6);
  AudioUnitConnection read{};
  u.get(kAudioUnitProperty_MakeConnection, read, kAudioUnitScope_Input);
  EXPECT_EQ(read.sourceAudioUnit, source.u.au);
  // A render callback replaces the connection.
  u.set(kAudioUnitProperty_SetRenderCallback, source.io.callback(), kAudioUnitScope_Input);
  u.get(kAudioUnitProperty_MakeConnection, read, kAudioUnitScope_Input);
  // The struct still held the source from the previous read, so a null here was written by the
  // unit.
  EXPECT_EQ(read.sourceAudioUnit, nullptr);
}

}  // namespace
