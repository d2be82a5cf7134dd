// Instrument framing: the MIDI queue, events applied at their sample offsets, and Initialize's
// search for the embedded recordings.
#include <cmath>

#include "tests/component/TestPlugins.h"
#include "tests/plugins/TestObservations.h"
#include "tests/support/HostClock.h"
#include "platform/image_section.h"

using namespace vorlano::test;

namespace {

using testplugins::Observed;

// Owns an initialised instrument and the buffers it renders into. Each run writes from frame 0
// again, so reading a sample refers to the latest block and not to a running position.
struct InstrumentRig {
  Unit u{instrumentComponent()};
  StereoIO io{1156};
  InstrumentRig() { EXPECT_EQ(AudioUnitInitialize(u), noErr); }
  OSStatus midi(UInt32 status, UInt32 d1, UInt32 d2, UInt32 offset) {
    return MusicDeviceMIDIEvent(u, status, d1, d2, offset);
  }
  OSStatus run(UInt32 frames) { return render(u, frames, io.buffers(frames)); }
  float at(UInt32 i) const { return io.out[0][i]; }
  Observed seen() {
    Observed o{};
    EXPECT_EQ(u.get(64000, o), noErr);
    return o;
  }
};

// The output expected while a note is held, so one sample tells which note is sounding: 60 gives
// 0.46875. Dividing by a power of two is exact in float, which allows comparison for equality.
constexpr float level(int note) { return float(note) / 128.0f; }

TEST(InstrumentInitialize, FindsTheEmbeddedRecordings) {
  InstrumentRig r;
  EXPECT_EQ(r.seen().firstSample, double(0x0707));
}

TEST(InstrumentInitialize, ShortOrMissingSectionFails) {
  static const UInt8 shortSection[4095] = {};
  platformOverrideSection("__amostras", shortSection, sizeof shortSection);
  {
    Unit u(instrumentComponent());
    EXPECT_EQ(AudioUnitInitialize(u), kAudioUnitErr_FailedInitialization);
    // The failed initialise leaves the unit uninitialised, so it takes no events.
    EXPECT_EQ(MusicDeviceMIDIEvent(u, 0x90, 60, 100, 0), kAudioUnitErr_Uninitialized);
  }
  // A null pointer with zero length stands for a section that is absent, as opposed to one that is
  // too short.
  platformOverrideSection("__amostras", nullptr, 0);
  {
    Unit u(instrumentComponent());
    EXPECT_EQ(AudioUnitInitialize(u), kAudioUnitErr_FailedInitialization);
  }
  // The override outlives the units above, so it is removed here to let later tests find the
  // embedded recordings.
  platformClearSectionOverride(nullptr);
}

TEST(InstrumentRender, EventsTakeEffectAtTheirOffsetsInOrder) {
  InstrumentRig r;
  // Queued out of time order on purpose: 100, 20, 50, 50. Both notes at 50 start on that frame and
  // the later arrival is heard, hence 62 and not 61.
  r.midi(0x90, 70, 100, 100);
  r.midi(0x90, 60, 100, 20);
  r.midi(0x91, 61, 100, 50);  // the channel is not looked at
  r.midi(0x90, 62, 100, 50);  // same offset: arrival order
  ASSERT_EQ(r.run(256), noErr);
  EXPECT_EQ(r.at(19), 0.0f);
  EXPECT_EQ(r.at(20), level(60));
  EXPECT_EQ(r.at(49), level(60));
  EXPECT_EQ(r.at(50), level(62));
  EXPECT_EQ(r.at(100), level(70));
  EXPECT_EQ(r.io.out[1][100], -level(70));
}

TEST(InstrumentRender, LateEventsWaitForTheirRender) {
  InstrumentRig r;
  // Offset 600 lies beyond the first block of 512, so the event is carried over and lands at 600 -
  // 512 = 88 in the second.
  r.midi(0x90, 64, 100, 600);
  r.midi(0x90, 65, 100, 0);
  ASSERT_EQ(r.run(512), noErr);
  EXPECT_EQ(r.at(0), level(65));
  EXPECT_EQ(r.at(511), level(65));
  ASSERT_EQ(r.run(512), noErr);
  EXPECT_EQ(r.at(87), level(65));
  EXPECT_EQ(r.at(88), level(64));
}

TEST(InstrumentRender, QueueSurvivesUninitialize) {
  InstrumentRig r;
  r.midi(0x90, 66, 100, 10);
  AudioUnitUninitialize(r.u);
  // Refused, and not queued either: at offset 0 it would sound before frame 10, where the
  // assertions below expect silence until note 66.
  EXPECT_EQ(r.midi(0x90, 67, 100, 0), kAudioUnitErr_Uninitialized);
  EXPECT_EQ(r.run(64), kAudioUnitErr_Uninitialized);
  AudioUnitInitialize(r.u);
  r.run(64);
  EXPECT_EQ(r.at(9), 0.0f);
  EXPECT_EQ(r.at(10), level(66));
}

TEST(InstrumentRender, FullQueueDropsQuietly) {
  InstrumentRig r;
  for (int i = 0; i < 1024; ++i) ASSERT_EQ(r.midi(0x90, 1, 100, 0), noErr);
  // The sender gets no error. Had the event been stored, the newest note would win and the first
  // sample would be that of 99.
  EXPECT_EQ(r.midi(0x90, 99, 100, 0), noErr);  // the 1025th: dropped
  r.run(16);
  EXPECT_EQ(r.at(0), level(1));
}

TEST(InstrumentRender, StatusDispatch) {
  InstrumentRig r;
  // The rows share one instrument, so each expectation depends on those before it: note 60,
  // started in the second row, must survive the ignored messages until controller 123 ends it.
  struct Case {
    UInt8 status, d1, d2;
    float after;
  } cases[] = {
      {0x90, 60, 0, 0.0f},           // velocity 0 is a note-off
      {0x90, 60, 90, level(60)},
      {0x80, 61, 0, level(60)},      // another note's off
      {0xA0, 10, 10, level(60)},     // ignored statuses
      {0xC0, 10, 10, level(60)},
      {0xD0, 10, 10, level(60)},
      {0xF0, 10, 10, level(60)},
      {0x70, 10, 10, level(60)},
      {0xB0, 123, 0, 0.0f},          // all notes off
  };
  for (const Case& c : cases) {
    r.midi(c.status, c.d1, c.d2, 0);
    r.run(8);
    EXPECT_EQ(r.at(7), c.after) << std::hex << int(c.status);
  }
  // Of these two statuses just one counts as an internal command. Neither changes the last
  // controller, still 123 from the table.
  r.midi(0xF5, 1, 2, 0);
  r.midi(0xF4, 1, 2, 0);
  r.run(8);
  EXPECT_EQ(r.seen().internalCommands, 1.0);
  EXPECT_EQ(r.seen().lastController, 123.0);
}

TEST(InstrumentRender, PitchBendScale) {
  InstrumentRig r;
  // The two 7-bit halves form msb * 128 + lsb with its centre at 8192, and 8192 steps span 6
  // semitones. Thus 127, 127 gives 16383 - 8192 = 8191 steps, just short of +6, while 0, 0 reaches
  // -6 exactly.
  struct Case {
    UInt8 lsb, msb;
    double semitones;
  } cases[] = {{0, 64, 0.0}, {0, 0, -6.0}, {127, 127, 6.0 * 8191.0 / 8192.0}};
  for (const Case& c : cases) {
    r.midi(0xE3, c.lsb, c.msb, 0);
    r.run(4);
    EXPECT_DOUBLE_EQ(r.seen().bend, c.semitones);
  }
}

TEST(InstrumentRender, StartAndStopNote) {
  InstrumentRig r;
  NoteInstanceID id = 0;
  // Pitch 60.4 becomes note 60. The velocity is 0, yet the note sounds: the rule that velocity 0
  // means note-off, used for MIDI events, does not apply to this call.
  MusicDeviceNoteParams p{2, 60.4f, 0.0f, {}};
  ASSERT_EQ(MusicDeviceStartNote(r.u, 0, 0, &id, 5, &p), noErr);
  EXPECT_EQ(id, 60u);
  r.run(16);
  EXPECT_EQ(r.at(4), 0.0f);
  EXPECT_EQ(r.at(5), level(60));
  ASSERT_EQ(MusicDeviceStopNote(r.u, 0, id, 3), noErr);
  r.run(16);
  EXPECT_EQ(r.at(2), level(60));
  EXPECT_EQ(r.at(3), 0.0f);
  // Pitches above the MIDI range are held at 127.
  p.mPitch = 130;
  MusicDeviceStartNote(r.u, 0, 0, &id, 0, &p);
  EXPECT_EQ(id, 127u);
  EXPECT_EQ(MusicDeviceStartNote(r.u, 0, 0, nullptr, 0, &p), kAudio_ParamError);
  EXPECT_EQ(MusicDeviceStartNote(r.u, 0, 0, &id, 0, nullptr), kAudio_ParamError);

  Unit cold(instrumentComponent());
  p.mPitch = 72;
  id = 0;
  EXPECT_EQ(MusicDeviceStartNote(cold, 0, 0, &id, 0, &p), kAudioUnitErr_Uninitialized);
  // The note identifier is written even though the start was refused.
  EXPECT_EQ(id, 72u);
  EXPECT_EQ(MusicDeviceSysEx(cold, nullptr, 0), noErr);
}

TEST(InstrumentRender, TempoAndTransportFromTheHost) {
  InstrumentRig r;
  // Without host callbacks the instrument falls back to 120 beats per minute and a stopped
  // transport.
  r.run(8);
  EXPECT_EQ(r.seen().tempo, 120.0);
  EXPECT_EQ(r.seen().playing, 0.0);
  vorlano::test::HostClock host{.beat = 1, .tempo = 97, .playing = true};
  r.u.set(kAudioUnitProperty_HostCallbacks, host.callbacks());
  r.run(8);
  EXPECT_EQ(r.seen().tempo, 97.0);
  EXPECT_EQ(r.seen().playing, 1.0);
}

TEST(InstrumentRender, ResetIsAppliedOnceByTheNextRender) {
  InstrumentRig r;
  r.midi(0x90, 60, 90, 0);
  r.run(8);
  AudioUnitReset(r.u, kAudioUnitScope_Global, 0);
  // Two blocks after one reset: the count must stay at 1, and the note held before it must be
  // silent.
  r.run(8);
  r.run(8);
  EXPECT_EQ(r.at(0), 0.0f);
  EXPECT_EQ(r.seen().resets, 1.0);
}

}  // namespace
