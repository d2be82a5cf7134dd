// Tinela's component through the platform's AudioUnit and MusicDevice calls: its tables and
// properties, the latch toggle and mask, MIDI (bend, sustain, controllers), the arpeggiator driven
// by the host's tempo and transport, and a render that allocates nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/image_section.h"
#include "tests/support/ComponentHost.h"
#include "tests/support/HostClock.h"
#include "tests/support/alloc_trap.h"
#include "tests/support/PitchEstimate.h"

extern "C" AudioComponentPlugInInterface* TinelaFactory(const AudioComponentDescription*);

using namespace vorlano::test;

namespace {

// The first is read-only: eight floats, one level per tine. The second reads as a bit mask with
// one bit per tine, but is written as a command that toggles one key.
constexpr AudioUnitPropertyID kPropEstado = 64000, kPropLatched = 64001;
// The values are the row positions in ParameterTable below, so a row inserted there shifts them.
enum : AudioUnitParameterID { kReverb = 5, kAbertura = 4, kAfinacao = 3, kArpejo = 8, kRitmo = 10, kSegurar = 13 };

// The static local registers the component on the first call only; later tests in the process
// reuse the same handle.
AudioComponent tinela() {
  static AudioComponent c = registerComponent({kAudioUnitType_MusicDevice, fourCC("TnLa"), fourCC("ToV3"), 0, 0},
                                              CFSTR("VORLANO VST3: Tinela"), &TinelaFactory);
  return c;
}

// An initialised kalimba at 48 kHz with room for long renders and the host clock installed.
struct Rig {
  static constexpr UInt32 kMaxFrames = 8192;
  Unit u{tinela()};
  StereoIO io{kMaxFrames};
  HostClock clock;  // advanced by every render
  // The slice size, rate and host callbacks go in before AudioUnitInitialize, because the slice
  // size cannot be changed on an initialised unit. Passing false leaves the unit configured but
  // uninitialised, which LatchPropertyChecks needs.
  explicit Rig(bool initialize = true) {
    EXPECT_EQ(u.set(kAudioUnitProperty_MaximumFramesPerSlice, kMaxFrames), noErr);
    EXPECT_EQ(u.set(kAudioUnitProperty_SampleRate, Float64(48000), kAudioUnitScope_Output), noErr);
    EXPECT_EQ(u.set(kAudioUnitProperty_HostCallbacks, clock.callbacks()), noErr);
    if (initialize) {
      EXPECT_EQ(AudioUnitInitialize(u), noErr);
    }
  }
  // The low four bits of `status` are the channel, so 0x93 is a note-on on the fourth one.
  // `offset` counts samples from the start of the next render.
  OSStatus midi(UInt32 status, UInt32 d1, UInt32 d2, UInt32 offset = 0) {
    return MusicDeviceMIDIEvent(u, status, d1, d2, offset);
  }
  // The clock moves after the render, so the unit sees the beat of the block's first sample while
  // it renders.
  OSStatus run(UInt32 frames) {
    const OSStatus s = render(u, frames, io.buffers(frames));
    clock.advance(frames, 48000);
    return s;
  }
  // The left channel of `seconds` of rendering.
  std::vector<double> play(double seconds) {
    std::vector<double> all;
    // Rendered in pieces of at most 4096 frames to stay within kMaxFrames: 0.2 s is 9600 frames,
    // rendered as 4096, 4096 and 1408.
    for (long left = long(seconds * 48000); left > 0; left -= 4096) {
      const UInt32 n = UInt32(std::min(left, 4096L));
      EXPECT_EQ(run(n), noErr);
      all.insert(all.end(), io.out[0].begin(), io.out[0].begin() + n);
    }
    return all;
  }
  std::vector<float> levels() {
    std::vector<float> l(8);
    UInt32 size = 32;
    EXPECT_EQ(AudioUnitGetProperty(u, kPropEstado, kAudioUnitScope_Global, 0, l.data(), &size), noErr);
    return l;
  }
  // The mask starts at 99 so that a read which left it untouched could not pass for an empty mask.
  UInt32 latched() {
    UInt32 mask = 99;
    EXPECT_EQ(u.get(kPropLatched, mask), noErr);
    return mask;
  }
  // The note sits in the low byte and the velocity above it: note 61 at velocity 122 is 61 + 31232
  // = 31293. The write only queues the command; the next render applies it.
  OSStatus toggle(UInt32 note, UInt32 velocity = 122) { return u.set(kPropLatched, UInt32(note + 256 * velocity)); }
  // Sample positions (to within `chunk`) where tine `tine` was struck during the next `frames`.
  std::vector<long> strikes(long frames, int tine, UInt32 chunk = 16) {
    std::vector<long> at;
    // Read before the first chunk, so a tine that is already ringing does not count as struck.
    float before = levels()[size_t(tine)];
    for (long p = 0; p < frames; p += chunk) {
      EXPECT_EQ(run(chunk), noErr);
      const float now = levels()[size_t(tine)];
      // A decaying tine only falls, so a rise of more than 0.2 within one chunk to above 0.6 marks
      // a new pluck. Quiet notes stay below this threshold; the callers use velocity 127.
      if (now > 0.6f && now > before + 0.2f) at.push_back(p);
      before = now;
    }
    return at;
  }
};

// True when the chunk that starts at `got` holds sample `expected`.
::testing::AssertionResult inChunk(long got, long expected, long chunk = 16) {
  // The expected samples in this file are multiples of 16, so a strike passes only in the chunk
  // that starts exactly there: 2400 needs chunk 2400, and 2384 fails.
  if (expected >= got && expected < got + chunk) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "strike in chunk " << got << ", expected sample " << expected;
}

TEST(TinelaComponent, ParameterTable) {
  Unit u(tinela());
  const ExpectedParameter rows[] = {
      {"Brilho", kAudioUnitParameterUnit_Percent, 0, 100, 75, kFineFlags},
      {"Duração", kAudioUnitParameterUnit_Percent, 0, 100, 90, kFineFlags},
      {"Chocalho", kAudioUnitParameterUnit_Percent, 0, 100, 0, kFineFlags},
      {"Afinação original", kAudioUnitParameterUnit_Percent, 0, 100, 0, kFineFlags},
      {"Abertura", kAudioUnitParameterUnit_Percent, 0, 100, 60, kFineFlags},
      {"Reverb", kAudioUnitParameterUnit_Percent, 0, 100, 35, kFineFlags},
      {"Tamanho", kAudioUnitParameterUnit_Percent, 0, 100, 45, kFineFlags},
      {"Volume", kAudioUnitParameterUnit_Decibels, -36, 6, 0, kFineFlags},
      {"Arpejo", kAudioUnitParameterUnit_Boolean, 0, 1, 0, kCoarseFlags},
      {"Arpejo: modo", kAudioUnitParameterUnit_Indexed, 0, 5, 0, kCoarseFlags},
      {"Arpejo: ritmo", kAudioUnitParameterUnit_Indexed, 0, 5, 3, kCoarseFlags},
      {"Arpejo: oitavas", kAudioUnitParameterUnit_Indexed, 1, 3, 1, kCoarseFlags},
      {"Arpejo: swing", kAudioUnitParameterUnit_Percent, 0, 100, 0, kFineFlags},
      {"Arpejo: segurar", kAudioUnitParameterUnit_Boolean, 0, 1, 0, kCoarseFlags},
  };
  expectParameterTable(u, rows);
}

TEST(TinelaComponent, ValueNamesOfModeAndRhythmOnly) {
  Unit u(tinela());
  expectValueNames(u, 9, {"Sobe", "Desce", "Vaivém", "Acaso", "Tocada", "Acorde"});
  expectValueNames(u, 10, {"1/4", "1/8", "1/8 T", "1/16", "1/16 T", "1/32"});
  // One or more of each kind that shows plain values: a percentage (0), switches (8 and 13), the
  // octave count (11), and 14, which is one past the last parameter.
  for (AudioUnitElement id : {0u, 8u, 11u, 13u, 14u}) expectValueNames(u, id, {});
}

// Everything here is read from a unit that is never initialised, as a host does when it only
// inspects the component.
TEST(TinelaComponent, PresetsTailLatencyAndView) {
  Unit u(tinela());
  CFArrayRef presets = nullptr;
  ASSERT_EQ(u.get(kAudioUnitProperty_FactoryPresets, presets), noErr);
  const char* names[8] = {"Tinela", "Na mão, sem sala", "Mbira com tampinhas", "Caverna",
                          "Caixinha de música", "Dedo abafado", "Arpejo: chuva", "Arpejo: roda"};
  ASSERT_EQ(CFArrayGetCount(presets), 8);
  for (CFIndex i = 0; i < 8; ++i) {
    auto* p = static_cast<const AUPreset*>(CFArrayGetValueAtIndex(presets, i));
    EXPECT_EQ(p->presetNumber, i);
    EXPECT_EQ(utf8(p->presetName), names[i]);
  }
  // The caller owns the array it was given, as it does the preset name and the view's URL and
  // class name released below.
  CFRelease(presets);
  AUPreset present{};
  ASSERT_EQ(u.get(kAudioUnitProperty_PresentPreset, present), noErr);
  EXPECT_EQ(utf8(present.presetName), "Tinela");
  CFRelease(present.presetName);

  Float64 tail = 0, latency = -1;
  ASSERT_EQ(u.get(kAudioUnitProperty_TailTime, tail), noErr);
  // The exponent is 4.2 times the "Tamanho" setting: at its default of 45 % that is 1.89, giving
  // 0.4 × 3.71 + 8 = 9.48 s. At 100 % it is 4.2, giving the 15.35 s expected further down.
  EXPECT_NEAR(tail, 0.4 * std::pow(2.0, 1.89) + 8, 1e-9);
  EXPECT_NEAR(tail, 9.48, 0.01);
  ASSERT_EQ(u.get(kAudioUnitProperty_Latency, latency), noErr);
  EXPECT_EQ(latency, 0.0);

  // The preset is chosen by number alone; the name may be null.
  ASSERT_EQ(u.set(kAudioUnitProperty_PresentPreset, AUPreset{7, nullptr}), noErr);
  // Values in parameter ID order, so every parameter is checked against the preset, including
  // those it leaves at their defaults.
  const float roda[14] = {85, 85, 35, 100, 60, 25, 35, 0, 1, 2, 1, 1, 60, 1};
  for (AudioUnitParameterID id = 0; id < 14; ++id) EXPECT_EQ(u.param(id), roda[id]) << id;
  ASSERT_EQ(u.set(kAudioUnitProperty_PresentPreset, AUPreset{3, nullptr}), noErr);
  EXPECT_EQ(u.param(7), -2.0f);
  u.setParam(6, 100);
  ASSERT_EQ(u.get(kAudioUnitProperty_TailTime, tail), noErr);
  EXPECT_NEAR(tail, 15.35, 0.01);

  AudioUnitCocoaViewInfo view{};
  ASSERT_EQ(u.get(kAudioUnitProperty_CocoaUI, view), noErr);
  EXPECT_EQ(utf8(view.mCocoaAUViewClass[0]), "TinelaViewFactory_vst3");
  CFRelease(view.mCocoaAUViewBundleLocation);
  CFRelease(view.mCocoaAUViewClass[0]);
}

TEST(TinelaComponent, InitializeNeedsTheWholeSection) {
  // One byte less than the 2420224 the section must hold. It is static so that the bytes stay
  // valid for as long as the override points at them.
  static const UInt8 oneShort[2420223] = {};
  platformOverrideSection("__amostras", oneShort, sizeof oneShort);
  {
    Unit u(tinela());
    EXPECT_EQ(AudioUnitInitialize(u), kAudioUnitErr_FailedInitialization);
  }
  // A null section of size zero plays a binary that has no recordings at all.
  platformOverrideSection("__amostras", nullptr, 0);
  {
    Unit u(tinela());
    EXPECT_EQ(AudioUnitInitialize(u), kAudioUnitErr_FailedInitialization);
  }
  // Later tests in this process need the real recordings. The checks above are EXPECT, not ASSERT,
  // so a failure there still reaches this line.
  platformClearSectionOverride(nullptr);
  Unit u(tinela());
  EXPECT_EQ(AudioUnitInitialize(u), noErr);
}

TEST(TinelaComponent, StatusPropertyGivesTheTineLevels) {
  Rig r;
  UInt32 size = 0;
  Boolean writable = true;
  ASSERT_EQ(AudioUnitGetPropertyInfo(r.u, kPropEstado, kAudioUnitScope_Global, 0, &size, &writable), noErr);
  EXPECT_EQ(size, 32u);
  EXPECT_FALSE(writable);
  float small[8];
  // One byte short of eight floats: the read is refused rather than cut off.
  size = 31;
  EXPECT_EQ(AudioUnitGetProperty(r.u, kPropEstado, kAudioUnitScope_Global, 0, small, &size),
            kAudioUnitErr_InvalidPropertyValue);
  // With no buffer, the call is a question about the size and succeeds.
  size = 0;
  EXPECT_EQ(AudioUnitGetProperty(r.u, kPropEstado, kAudioUnitScope_Global, 0, nullptr, &size), noErr);
  EXPECT_EQ(size, 32u);
  EXPECT_EQ(AudioUnitGetProperty(r.u, kPropEstado, kAudioUnitScope_Input, 0, small, &size), kAudioUnitErr_InvalidScope);
  EXPECT_EQ(AudioUnitSetProperty(r.u, kPropEstado, kAudioUnitScope_Global, 0, small, 32),
            kAudioUnitErr_PropertyNotWritable);

  // Note 73 is the root of tine 3, hence the check on l[3] below.
  r.midi(0x90, 73, 127);
  r.midi(0x93, 40, 60);  // any channel; far below the tines, still tine 0
  r.run(256);
  const auto l = r.levels();
  EXPECT_GT(l[3], 0.5f);
  EXPECT_GT(l[0], 0.05f);
  // Exactly zero: striking one tine must not raise the level of another.
  for (int t : {1, 2, 4, 5, 6, 7}) EXPECT_EQ(l[size_t(t)], 0.0f) << t;
}

TEST(TinelaComponent, LatchToggleThroughTheProperty) {
  Rig r;
  r.u.setParam(kArpejo, 1);
  r.u.setParam(kSegurar, 1);
  ListenerLog log;
  ASSERT_EQ(AudioUnitAddPropertyListener(r.u, kPropLatched, &ListenerLog::proc, &log), noErr);
  ASSERT_EQ(r.toggle(61, 122), noErr);
  // Setting the property only queues the toggle, so the mask is unchanged until a render has run.
  EXPECT_EQ(r.latched(), 0u);  // applied by the next render
  ASSERT_EQ(r.run(512), noErr);
  EXPECT_EQ(r.latched(), 1u);
  EXPECT_GT(r.levels()[0], 0.5f);  // the latched key plays at once
  ASSERT_EQ(r.toggle(61), noErr);
  ASSERT_EQ(r.run(512), noErr);
  EXPECT_EQ(r.latched(), 0u);
  // Neither toggle notified the listener, so a view has to read the mask itself to follow it.
  EXPECT_TRUE(log.calls.empty());

  // Roots of tines 1 and 7, and a note that is no tine's root.
  r.toggle(65);
  r.toggle(62);
  r.toggle(63);
  r.run(64);
  // Tine 1 has root 65 and tine 7 has root 62, so the bits do not follow pitch order. Note 63 has
  // no bit to show.
  EXPECT_EQ(r.latched(), (1u << 1) | (1u << 7));

  // Either switch off: the command does nothing (and hold off drops the latched keys).
  r.u.setParam(kSegurar, 0);
  r.run(64);
  EXPECT_EQ(r.latched(), 0u);
  r.toggle(61);
  r.run(64);
  EXPECT_EQ(r.latched(), 0u);
  r.u.setParam(kSegurar, 1);
  r.u.setParam(kArpejo, 0);
  r.toggle(61);
  r.run(64);
  // The mask is empty while the arpeggiator is off, so it is switched on again to tell a dropped
  // command from a hidden one.
  r.u.setParam(kArpejo, 1);
  r.run(64);
  EXPECT_EQ(r.latched(), 0u);
}

TEST(TinelaComponent, LatchPropertyChecks) {
  Rig before(false);
  EXPECT_EQ(before.toggle(61), kAudioUnitErr_Uninitialized);
  Rig r;
  // A valid command; each of the four calls below spoils one argument: the data pointer, the size,
  // the scope, then the element.
  const UInt32 command = 61 + 256 * 100;
  EXPECT_EQ(AudioUnitSetProperty(r.u, kPropLatched, kAudioUnitScope_Global, 0, nullptr, 4), kAudioUnitErr_InvalidPropertyValue);
  EXPECT_EQ(AudioUnitSetProperty(r.u, kPropLatched, kAudioUnitScope_Global, 0, &command, 3), kAudioUnitErr_InvalidPropertyValue);
  EXPECT_EQ(AudioUnitSetProperty(r.u, kPropLatched, kAudioUnitScope_Output, 0, &command, 4), kAudioUnitErr_InvalidScope);
  EXPECT_EQ(AudioUnitSetProperty(r.u, kPropLatched, kAudioUnitScope_Global, 1, &command, 4), kAudioUnitErr_InvalidElement);
  UInt32 size = 0;
  Boolean writable = false;
  ASSERT_EQ(AudioUnitGetPropertyInfo(r.u, kPropLatched, kAudioUnitScope_Global, 0, &size, &writable), noErr);
  EXPECT_EQ(size, 4u);
  EXPECT_TRUE(writable);

  // A full queue loses the command without an error.
  r.u.setParam(kArpejo, 1);
  r.u.setParam(kSegurar, 1);
  // These 1024 note-offs for a key that is not sounding fill the queue, which MIDI and toggles
  // share, without making any sound. The render below empties it, so the second toggle gets
  // through.
  for (int i = 0; i < 1024; ++i) r.midi(0x80, 30, 0, 1);
  EXPECT_EQ(r.toggle(61), noErr);
  r.run(64);
  EXPECT_EQ(r.latched(), 0u);
  r.toggle(61);
  r.run(64);
  EXPECT_EQ(r.latched(), 1u);
}

TEST(TinelaComponent, MaskShowsHeldKeysOnlyWhileTheArpeggiatorIsOn) {
  Rig r;
  r.midi(0x90, 65, 100);
  r.midi(0x90, 74, 100);
  r.run(64);
  EXPECT_EQ(r.latched(), 0u);
  // Keys pressed while the arpeggiator was off are remembered, so switching it on shows both: 65
  // is tine 1 and 74 is tine 4.
  r.u.setParam(kArpejo, 1);
  r.run(64);
  EXPECT_EQ(r.latched(), (1u << 1) | (1u << 4));
  r.midi(0x80, 65, 0);
  r.run(64);
  EXPECT_EQ(r.latched(), 1u << 4);
}

TEST(TinelaComponent, EventsAtOneOffsetApplyInQueueOrder) {
  for (bool noteFirst : {true, false}) {
    Rig r;
    r.u.setParam(kArpejo, 1);
    if (noteFirst) {
      r.midi(0x90, 61, 100, 100);
      // Controller 123 is all notes off. After the note it removes key 61 and leaves mask 0;
      // before the note it finds nothing, and key 61 sets bit 0.
      r.midi(0xB0, 123, 0, 100);
    } else {
      r.midi(0xB0, 123, 0, 100);
      r.midi(0x90, 61, 100, 100);
    }
    r.run(512);
    EXPECT_EQ(r.latched(), noteFirst ? 0u : 1u);
  }
}

// A note-on and a step on the same sample: the note joins the list before the step plays it.
TEST(TinelaComponent, NoteJoinsBeforeAStepOnTheSameSample) {
  for (UInt32 offset : {6000u, 6001u}) {
    Rig r;
    r.u.setParam(kArpejo, 1);     // "Sobe", 1/16 at 120: steps every 6000 samples
    r.midi(0x90, 60, 127, 0);     // step 0 plays 60 at once
    r.midi(0x90, 67, 127, offset);
    // One render of 8192 samples holds step 0 at 0 and step 1 at 6000, but not step 2 at 12000.
    // With 67 arriving at 6001, step 1 plays 60 again and tine 6 stays at rest.
    r.run(8192);
    const bool joined = r.levels()[6] > 0;  // step 1 played 67 (tine 6) rather than 60 again
    EXPECT_EQ(joined, offset == 6000u) << offset;
  }
}

TEST(TinelaComponent, StepsFollowTheHostTempoAndTransport) {
  const struct {
    const char* what;
    double tempo;
    bool playing;
    double beat;
    OSStatus tempoStatus;
    long frames;
    // Default steps are 1/16, a quarter of a beat: 12000 samples at tempo 60 and 6000 at 120. From
    // beat 1.15 at 120, the next step at 1.25 is 0.1 beat or 2400 samples away, and the one after
    // comes at 8400.
    std::vector<long> strikes;
  } cases[] = {
      {"stopped: the clock runs free from the key at the tempo the host reports", 60, false, 0, noErr, 30000,
       {0, 12000, 24000}},
      {"playing: on the host's grid, a key 60 % into a step waiting for the next", 120, true, 1.15, noErr, 12000,
       {2400, 8400}},
      {"a failing beat-and-tempo answer: tempo 120 and stopped, whatever the transport says", 90, true, 1.15, -1,
       8000, {0, 6000}},
      // A beat beyond any song is no position: as if stopped.
      {"beat 1e19", 60, true, 1e19, noErr, 30000, {0, 12000, 24000}},
      {"beat 2^40", 60, true, 0x1p40, noErr, 30000, {0, 12000, 24000}},
  };
  for (const auto& c : cases) {
    Rig r;
    r.clock.tempo = c.tempo;
    r.clock.playing = c.playing;
    r.clock.beat = c.beat;
    r.clock.tempoStatus = c.tempoStatus;
    r.u.setParam(kArpejo, 1);
    r.midi(0x90, 69, 127, 0);
    const auto at = r.strikes(c.frames, 2);
    // ASSERT, because the loop below indexes both lists by the same count.
    ASSERT_EQ(at.size(), c.strikes.size()) << c.what;
    for (size_t i = 0; i < at.size(); ++i) EXPECT_TRUE(inChunk(at[i], c.strikes[i])) << c.what;
  }
}

TEST(TinelaComponent, BendsTwoSemitonesEachWay) {
  const struct {
    UInt32 lsb, msb;
    double semitones;
  } cases[] = {{0x7F, 0x7F, 2.0 * 8191 / 8192}, {0, 0, -2.0}, {0, 64, 0.0}};
  // The two data bytes form a 14-bit value, msb × 128 + lsb, centred on 8192. The top value 16383
  // is 8191 steps above the centre, just short of two semitones, while 0 is a full two below.
  for (const auto& c : cases) {
    Rig r;
    // Without reverb, no echo of the tine's first 2400 unbent samples is left to disturb the pitch
    // estimate.
    r.u.setParam(kReverb, 0);
    r.u.setParam(kAbertura, 0);
    r.midi(0x90, 69, 100);
    // Sent on another channel than the note: the bend applies whatever channel it arrives on.
    r.midi(0xE5, c.lsb, c.msb, 2400);  // bends the sounding tine
    // Rendered and thrown away, so that the second measured next lies wholly after the bend.
    r.play(0.2);
    const auto x = r.play(1.0);
    const double expected = midiHz(69 + c.semitones);
    EXPECT_NEAR(cents(estimateHz(x, 48000, expected), expected), 0.0, 2.5) << c.semitones;
  }
}

TEST(TinelaComponent, SustainPedalAndControllers) {
  // The key is lifted 100 samples after it is struck, so nearly the whole second is spent either
  // released or held by the pedal.
  auto levelAfterRelease = [](bool pedal) {
    Rig r;
    if (pedal) r.midi(0xB0, 64, 127);
    r.midi(0x90, 69, 127);
    r.midi(0x80, 69, 0, 100);
    r.play(1.0);
    return r.levels()[2];
  };
  const float sustained = levelAfterRelease(true), released = levelAfterRelease(false);
  EXPECT_GT(sustained, 0.0f);
  EXPECT_LT(released / sustained, 0.5f);  // 1.12/s against 0.22/s over most of a second

  Rig r;
  // A pedal value of 100 counts as down, not just 127.
  r.midi(0xB0, 64, 100);
  r.midi(0x90, 69, 127);
  r.midi(0x80, 69, 0);
  r.midi(0xB0, 123, 0, 4800);  // all notes off: released although the pedal is down
  r.midi(0xB0, 1, 127, 4800);  // the modulation wheel means nothing here
  r.play(1.0);
  // The release starts 0.1 s in, and the remaining 0.9 s must still bring the level below half of
  // what the pedal alone sustained.
  EXPECT_LT(r.levels()[2] / sustained, 0.5f);

  Rig off;
  off.midi(0x90, 69, 127);
  off.midi(0x90, 73, 127);
  off.run(512);
  off.midi(0xB0, 120, 0);  // all sound off: gone within a few milliseconds
  // 1440 samples, far too short for a normal release, so reaching exactly zero shows that the
  // sound was cut.
  off.play(0.03);
  for (float l : off.levels()) EXPECT_EQ(l, 0.0f);
}

TEST(TinelaComponent, AllNotesOffStopsTheArpeggio) {
  Rig r;
  r.u.setParam(kArpejo, 1);
  r.u.setParam(kSegurar, 1);
  r.midi(0x90, 69, 127);
  // With hold on, lifting the key latches it, so bit 2 stays set and the arpeggio goes on.
  r.midi(0x80, 69, 0, 10);
  r.run(64);
  EXPECT_EQ(r.latched(), 1u << 2);
  r.midi(0xB0, 123, 0);
  // 13000 samples would hold the steps due at 6000 and 12000, so an empty list means the arpeggio
  // really stopped.
  EXPECT_TRUE(r.strikes(13000, 2).empty());
  EXPECT_EQ(r.latched(), 0u);
}

TEST(TinelaComponent, ResetKeepsLatchedKeysAndDropsHeldOnes) {
  Rig r;
  r.u.setParam(kArpejo, 1);
  r.u.setParam(kSegurar, 1);
  r.midi(0x90, 65, 100);
  r.run(64);
  // Key 65 is still physically down, while 61 is latched without being held; the reset below tells
  // them apart.
  r.toggle(61);
  r.run(64);
  ASSERT_EQ(r.latched(), (1u << 0) | (1u << 1));
  ASSERT_EQ(AudioUnitReset(r.u, kAudioUnitScope_Global, 0), noErr);
  r.run(64);
  EXPECT_EQ(r.latched(), 1u << 0);
  // A new preset changes parameters only: the latch stays.
  ASSERT_EQ(r.u.set(kAudioUnitProperty_PresentPreset, AUPreset{6, nullptr}), noErr);
  r.run(64);
  // The bit also shows that this preset keeps both switches on, since turning hold off would have
  // dropped the key.
  EXPECT_EQ(r.latched(), 1u << 0);
}

TEST(TinelaComponent, RenderAllocatesNothing) {
  Rig r;
  r.u.setParam(kArpejo, 1);
  r.u.setParam(kSegurar, 1);
  // 1/32 is the shortest step, 3000 samples at tempo 120, so the renders below contain many of
  // them.
  r.u.setParam(kRitmo, 5);
  r.u.setParam(2, 50);  // rattle on
  // Anything the first render sets up happens before the trap starts to count.
  r.run(1024);          // warm-up
  vorlano::test::AllocTrap trap;
  // Every event offset stays below 777, the shorter of the two block lengths, so each event falls
  // inside the block it is sent for. The MIDI and toggle calls are counted by the trap as well.
  for (int i = 0; i < 40; ++i) {
    r.midi(0x90, UInt32(55 + i % 20), 100, UInt32(i * 13 % 900));
    if (i % 3 == 0) r.midi(0x80, UInt32(55 + (i + 7) % 20), 0, 500);
    if (i % 5 == 0) r.toggle(UInt32(61 + i % 8));
    r.midi(0xE0, 0, UInt32(i * 3 % 128), 300);
    r.midi(0xB0, 64, i % 2 ? 127 : 0, 700);
    ASSERT_EQ(r.run(i % 2 ? 1024 : 777), noErr);
  }
  EXPECT_EQ(trap.allocations(), 0u);
  EXPECT_EQ(trap.locks(), 0u);
}

}  // namespace
