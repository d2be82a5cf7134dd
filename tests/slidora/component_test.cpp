// Slidora's component reached as a host and the editor reach it, through the AudioUnit and
// MusicDevice calls: its tables, the status and slide properties, the tail, and how every MIDI
// status reaches the engine at its offset.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/image_section.h"
#include "tests/support/ComponentHost.h"
#include "tests/slidora/SlidoraRig.h"

// Drives the registered component with C calls, in a cycle the tests repeat: queue events or set
// properties, render, then read what the render produced. Events only wait until a render picks
// them up, so a status read before the next run still shows the previous one. Behaviour is judged
// in two ways: by the status property, for pitch, level and eyes, and by comparing samples with an
// engine driven by renderLikeTheComponent. Tests that only look at tables or errors use a bare
// Unit, and those that play use Rig, which also sets the rate and initialises.
extern "C" AudioComponentPlugInInterface* SlidoraFactory(const AudioComponentDescription*);

using namespace vorlano::test;

namespace {

// Registers on the first call and returns the same component afterwards, so every test shares one
// registration. The function may carry the namespace's name: before a :: the language looks only
// for namespaces and types, so slidora::kPropSlide is unaffected.
AudioComponent slidora() {
  static AudioComponent c = registerComponent(
      {kAudioUnitType_MusicDevice, fourCC("SlDr"), fourCC("ToV3"), 0, 0}, CFSTR("VORLANO VST3: Slidora"),
      &SlidoraFactory);
  return c;
}

// Receives the raw bytes of the status property, so the order and type of the fields matter. pitch
// is in semitones with the bend included, and 0 when no voice is gated, even while eyes play.
// eyes[i] belongs to note 24 + i: note 28 shows in eyes[4], note 35 in eyes[11].
struct Estado {
  float level, pitch, eyes[12];
};
// 2 + 12 floats of 4 bytes: 14 · 4 = 56, the size the property itself must report.
static_assert(sizeof(Estado) == 56);

// One initialised instance at 48 kHz and the buffers of its renders.
struct Rig {
  Unit u{slidora()};
  StereoIO io{1156};
  // The rate is set before initialising, and it has to match preparedEngine's default of 48000 for
  // the sample comparisons to hold. The checks are EXPECT because gtest's ASSERT returns from the
  // function, which a constructor does not allow.
  Rig() {
    EXPECT_EQ(u.set(kAudioUnitProperty_SampleRate, Float64(48000), kAudioUnitScope_Output), noErr);
    EXPECT_EQ(AudioUnitInitialize(u), noErr);
  }
  // The low nibble of a channel status is free: the tests send 0xE5 or 0xB2 and expect what
  // channel 0 would do. The offset is in frames from the start of the next render.
  OSStatus midi(UInt32 status, UInt32 d1, UInt32 d2, UInt32 offset = 0) {
    return MusicDeviceMIDIEvent(u, status, d1, d2, offset);
  }
  // Takes hundredths of a semitone: 6000 is pitch 60, 6450 is 64.5. Values under one semitone,
  // such as 50 or 0, release the slide.
  OSStatus slide(UInt32 value) { return u.set(slidora::kPropSlide, value); }
  // Must return void for ASSERT to compile. A failed render ends only this function, and the test
  // that called it carries on.
  void run(UInt32 frames = 512) { ASSERT_EQ(render(u, frames, io.buffers(frames)), noErr); }
  // Zeroed first, so that a failed get yields zeros and not leftover memory.
  Estado estado() {
    Estado e{};
    EXPECT_EQ(u.get(slidora::kPropEstado, e), noErr);
    return e;
  }
};

TEST(SlidoraComponent, PublishesItsTables) {
  Unit u(slidora());
  // Rows stand in parameter id order, since the preset check below indexes them by id.
  const ExpectedParameter rows[16] = {
      {"Vara", kAudioUnitParameterUnit_Percent, 0, 100, 35, kFineFlags},
      {"Brilho", kAudioUnitParameterUnit_Percent, 0, 100, 70, kFineFlags},
      {"Uá-uá", kAudioUnitParameterUnit_Percent, 0, 100, 0, kFineFlags},
      {"Tuba", kAudioUnitParameterUnit_Percent, 0, 100, 0, kFineFlags},
      {"Bichos", kAudioUnitParameterUnit_Percent, 0, 100, 0, kFineFlags},
      {"Distorção", kAudioUnitParameterUnit_Percent, 0, 100, 15, kFineFlags},
      {"Volume", kAudioUnitParameterUnit_Decibels, -36, 6, 0, kFineFlags},
      {"Flanger", kAudioUnitParameterUnit_Percent, 0, 100, 25, kFineFlags},
      {"Velocidade do flanger", kAudioUnitParameterUnit_Percent, 0, 100, 25, kFineFlags},
      {"Delay", kAudioUnitParameterUnit_Percent, 0, 100, 25, kFineFlags},
      {"Ritmo do delay", kAudioUnitParameterUnit_Indexed, 0, 4, 1, kCoarseFlags},
      {"Espiral", kAudioUnitParameterUnit_RelativeSemiTones, -12, 12, 0, kCoarseFlags},
      {"Reverb", kAudioUnitParameterUnit_Percent, 0, 100, 30, kFineFlags},
      {"Tamanho", kAudioUnitParameterUnit_Percent, 0, 100, 50, kFineFlags},
      {"Viagem", kAudioUnitParameterUnit_Percent, 0, 100, 0, kFineFlags},
      {"Solo", kAudioUnitParameterUnit_Boolean, 0, 1, 1, kCoarseFlags},
  };
  expectParameterTable(u, rows);

  expectValueNames(u, slidora::kRitmo, {"1/4", "1/8 pontuada", "1/8", "1/8 tercina", "1/16"});
  expectValueNames(u, slidora::kTuba, {});

  CFArrayRef presets = nullptr;
  ASSERT_EQ(u.get(kAudioUnitProperty_FactoryPresets, presets), noErr);
  ASSERT_EQ(CFArrayGetCount(presets), 10);
  const char* presetNames[10] = {"Slidora", "Trombone ao natural", "Viagem de ácido", "Elefante no espaço",
                                 "Escada para o céu", "Pato funk", "Dub na praia", "Metal derretido",
                                 "Banda de metais", "Zoológico"};
  for (int i = 0; i < 10; ++i) {
    const auto* p = static_cast<const AUPreset*>(CFArrayGetValueAtIndex(presets, i));
    EXPECT_EQ(p->presetNumber, i);
    EXPECT_EQ(utf8(p->presetName), presetNames[i]);
  }
  // The array from the property belongs to the caller, and so does the preset name released below.
  // The AUPreset pointers come from inside the array, so they are used before this release.
  CFRelease(presets);
  // Preset 0 has to equal the defaults value for value, because a new instance reports it as the
  // present preset without anyone having picked it.
  for (int id = 0; id < 16; ++id) EXPECT_EQ(slidora::kPresets[0].values[id], rows[id].def) << id;
  AUPreset present{};
  ASSERT_EQ(u.get(kAudioUnitProperty_PresentPreset, present), noErr);
  EXPECT_EQ(utf8(present.presetName), "Slidora");
  CFRelease(present.presetName);

  // Picking "Banda de metais" plays chords.
  ASSERT_EQ(u.set(kAudioUnitProperty_PresentPreset, AUPreset{8, nullptr}), noErr);
  EXPECT_EQ(u.param(slidora::kSolo), 0.0f);
  EXPECT_EQ(u.param(slidora::kVara), 12.0f);

  Float64 tail = 0;
  // Set explicitly, as the preset picked above may have moved it. The tail is 0.4 · 2^(4.2 · size
  // / 100) + 12 s: at 50, 0.4 · 4.287 + 12 = 13.72; at 100, 0.4 · 18.38 + 12 = 19.35.
  ASSERT_EQ(u.setParam(slidora::kTamanho, 50), noErr);
  ASSERT_EQ(u.get(kAudioUnitProperty_TailTime, tail), noErr);
  EXPECT_NEAR(tail, 13.72, 0.01);
  ASSERT_EQ(u.setParam(slidora::kTamanho, 100), noErr);
  ASSERT_EQ(u.get(kAudioUnitProperty_TailTime, tail), noErr);
  EXPECT_NEAR(tail, 19.35, 0.01);

  // Starts at 9 so that the 0 read back is known to have been written by the call.
  UInt32 count = 9;
  EXPECT_EQ(u.get(kMusicDeviceProperty_InstrumentCount, count), noErr);
  EXPECT_EQ(count, 0u);
}

TEST(SlidoraComponent, StatusAndSlidePropertiesHaveTheirShapes) {
  Unit u(slidora());
  UInt32 size = 0;
  // Starts as the opposite of the expected answer; the first call leaves it false, which in turn
  // is the opposite of what the second expects.
  Boolean writable = true;
  ASSERT_EQ(AudioUnitGetPropertyInfo(u, slidora::kPropEstado, kAudioUnitScope_Global, 0, &size, &writable), noErr);
  EXPECT_EQ(size, 56u);
  EXPECT_FALSE(writable);
  ASSERT_EQ(AudioUnitGetPropertyInfo(u, slidora::kPropSlide, kAudioUnitScope_Global, 0, &size, &writable), noErr);
  EXPECT_EQ(size, 4u);
  EXPECT_TRUE(writable);

  // Non-zero on purpose, so that the zeros below prove the get filled it in.
  Estado e{1, 1, {}};
  ASSERT_EQ(u.get(slidora::kPropEstado, e), noErr);  // before any render: all zero
  EXPECT_EQ(e.level, 0.0f);
  EXPECT_EQ(e.pitch, 0.0f);
  EXPECT_EQ(u.set(slidora::kPropEstado, e), kAudioUnitErr_PropertyNotWritable);
  UInt32 value = 7;
  ASSERT_EQ(u.get(slidora::kPropSlide, value), noErr);
  EXPECT_EQ(value, 0u);

  // This Unit was never initialised, so even a well-formed slide is refused. The calls below still
  // get their own error codes, which shows that scope, element, size and null data are judged
  // before the uninitialised state.
  EXPECT_EQ(u.set(slidora::kPropSlide, UInt32(6000)), kAudioUnitErr_Uninitialized);  // dropped
  EXPECT_EQ(u.set(slidora::kPropSlide, UInt32(6000), kAudioUnitScope_Input), kAudioUnitErr_InvalidScope);
  EXPECT_EQ(u.set(slidora::kPropSlide, UInt32(6000), kAudioUnitScope_Global, 1), kAudioUnitErr_InvalidElement);
  const UInt16 tooShort = 6000;
  EXPECT_EQ(AudioUnitSetProperty(u, slidora::kPropSlide, kAudioUnitScope_Global, 0, &tooShort, 2),
            kAudioUnitErr_InvalidPropertyValue);
  EXPECT_EQ(AudioUnitSetProperty(u, slidora::kPropSlide, kAudioUnitScope_Global, 0, nullptr, 4),
            kAudioUnitErr_InvalidPropertyValue);
}

TEST(SlidoraComponent, SlidePropertyPlaysTheSlideVoice) {
  Rig r;
  ListenerLog log;
  ASSERT_EQ(AudioUnitAddPropertyListener(r.u, slidora::kPropSlide, &ListenerLog::proc, &log), noErr);
  ASSERT_EQ(r.slide(6000), noErr);  // data bytes 0x70, 0x2E
  r.run();
  // Exact after a single render: with no voice gated there is nothing to glide from, so the pitch
  // starts on its target. The same holds for 64.5 after the release below.
  EXPECT_EQ(r.estado().pitch, 60.0f);
  EXPECT_GT(r.estado().level, 0.0f);
  ASSERT_EQ(r.slide(20000), noErr);  // clamped to 12700: pitch 127
  r.run();
  const float midway = r.estado().pitch;
  EXPECT_GT(midway, 60.0f);
  EXPECT_LT(midway, 127.0f);  // the published pitch follows the glide
  // 20 renders of 512 frames are 10240 frames, about 0.21 s, enough for the default glide to come
  // within a thousandth of a semitone.
  for (int i = 0; i < 20; ++i) r.run();
  EXPECT_NEAR(r.estado().pitch, 127.0f, 1e-3);
  ASSERT_EQ(r.slide(50), noErr);  // pitch 0.5 releases
  r.run();
  EXPECT_EQ(r.estado().pitch, 0.0f);
  ASSERT_EQ(r.slide(6450), noErr);
  r.run();
  EXPECT_EQ(r.estado().pitch, 64.5f);
  ASSERT_EQ(r.slide(0), noErr);
  r.run();
  EXPECT_EQ(r.estado().pitch, 0.0f);
  EXPECT_TRUE(log.calls.empty());  // a slide is a command, not a value to re-read
}

// The release that ends a slide is kept whatever the queue holds while the host does not render:
// a drag's many moves (each waiting move is replaced by the next), or a queue full of other
// events (a move is then refused, the release still gets through). The note ends either way.
TEST(SlidoraComponent, SlideReleaseOutlastsAFullQueue) {
  struct Case {
    const char* filler;
    int moves;        // slide moves written before the release
    int otherEvents;  // note-offs of a note nobody plays, queued after the moves
  } cases[] = {{"a long drag", 3000, 0}, {"a full queue", 0, 1024}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filler);
    Rig r;
    // With delay, reverb and flanger left at their defaults, their tails could still sound at the
    // end and hide whether the note itself stopped.
    for (int id : {slidora::kDelayAmount, slidora::kReverbAmount, slidora::kFlangerAmount}) {
      ASSERT_EQ(r.u.setParam(AudioUnitParameterID(id), 0), noErr);
    }
    ASSERT_EQ(r.slide(6000), noErr);
    r.run();
    ASSERT_EQ(r.estado().pitch, 60.0f);
    // No render happens inside these loops, so nothing drains the queue. The moves sweep pitches
    // 50 to 69.99 and every one must be accepted, although 3000 is far more than the 1024 events
    // that fill the queue in the other case.
    for (int i = 0; i < c.moves; ++i) ASSERT_EQ(r.slide(UInt32(5000 + i % 2000)), noErr) << i;
    for (int i = 0; i < c.otherEvents; ++i) ASSERT_EQ(r.midi(0x80, 100, 0), noErr);
    if (c.otherEvents > 0) {
      EXPECT_EQ(r.slide(6100), kAudioUnitErr_CannotDoInCurrentContext);  // no room for a move
    }
    ASSERT_EQ(r.slide(0), noErr);
    r.run();
    EXPECT_EQ(r.estado().pitch, 0.0f);  // no voice gated any more
    // 100 · 512 = 51200 frames, about 1.07 s. The peak below is then taken from the last of these
    // renders only.
    for (int i = 0; i < 100; ++i) r.run();  // a second: the 45 ms release is long over
    float peak = 0;
    for (int i = 0; i < 512; ++i) peak = std::max(peak, std::fabs(r.io.out[0][size_t(i)]));
    EXPECT_LT(peak, 1e-4f);
  }
}

TEST(SlidoraComponent, ControllersAsTheEditorSeesThem) {
  Rig r;
  r.midi(0x90, 60, 100);
  r.run();
  EXPECT_EQ(r.estado().pitch, 60.0f);
  r.midi(0xE0, 0x7F, 0x7F);
  r.run();
  EXPECT_FLOAT_EQ(r.estado().pitch, float(60 + 6.0 * 8191 / 8192));  // +5.99927
  // Data bytes 0, 0 make the bend value 0, and (0 - 8192) / 8192 · 6 = -6 semitones: 60 becomes
  // 54. Full up stops just short of +6 because the largest value is 16383, one below the symmetric
  // end.
  r.midi(0xE5, 0, 0);
  r.run();
  EXPECT_FLOAT_EQ(r.estado().pitch, 54.0f);
  r.midi(0xB2, 121, 0);  // reset controllers: no bend
  r.run();
  EXPECT_EQ(r.estado().pitch, 60.0f);

  // 64 is the lowest value that holds the pedal down and 63 the highest that lifts it, so the pair
  // pins both sides of the threshold.
  r.midi(0xB0, 64, 64);
  r.midi(0x80, 60, 0);
  r.run();
  EXPECT_EQ(r.estado().pitch, 60.0f);  // held by the pedal
  r.midi(0xB0, 64, 63);
  r.run();
  EXPECT_EQ(r.estado().pitch, 0.0f);

  r.midi(0x90, 24 + 11, 100);  // the longest eye
  r.midi(0x90, 24 + 4, 100);
  r.midi(0x90, 62, 100);
  r.run();
  EXPECT_EQ(r.estado().eyes[11], 1.0f);
  EXPECT_EQ(r.estado().eyes[4], 1.0f);
  EXPECT_EQ(r.estado().eyes[0], 0.0f);
  r.midi(0xB0, 123, 0);  // all notes off: the eyes play on
  r.run();
  EXPECT_EQ(r.estado().pitch, 0.0f);
  EXPECT_EQ(r.estado().eyes[11], 1.0f);
  r.midi(0xB0, 120, 0);  // all sound off: they stop
  r.run();
  EXPECT_EQ(r.estado().eyes[11], 0.0f);
  EXPECT_EQ(r.estado().eyes[4], 0.0f);
}

// Every status a host or the editor may send, at its offset, against the engine driven with the
// calls they stand for.
TEST(SlidoraComponent, MidiReachesTheEngineAtItsOffsets) {
  // Rig and engine both live through all the blocks, so voices, pedal and bend carry over from one
  // to the next. A mismatch in a later block may therefore come from an event in an earlier one.
  Rig r;
  // Each parameter changed here must be repeated in the settings below, or the engine would render
  // with other values than the component.
  ASSERT_EQ(r.u.setParam(slidora::kSolo, 0), noErr);
  ASSERT_EQ(r.u.setParam(slidora::kBichosAmount, 40), noErr);
  ASSERT_EQ(r.u.setParam(slidora::kUaUa, 60), noErr);
  const slidora::TromboneSettings s = settingsWith({{slidora::kSolo, 0}, {slidora::kBichosAmount, 40}, {slidora::kUaUa, 60}});
  auto engine = preparedEngine();

  struct Sent {
    UInt8 status, d1, d2;
    UInt32 offset;
  };
  using T = slidora::Trombone;
  // An ignored status changes nothing, but the render still stops at its offset.
  const auto ignored = [](T&) {};
  // Each pair holds what is sent and the calls it must become. Slide bytes are 7 bits each, low
  // first: 0x1C, 0x63 is 28 + 99 · 128 = 12700, pitch 127. Velocity 0 at 450 stands for a
  // note-off, and both releases in the first block wait for the pedal, lifted at frame 10 of the
  // second. Ignored events need an entry too, because stopping there moves the boundaries of the
  // engine's chunks and so can change samples. The empty last block compares what rings on without
  // events.
  const std::vector<std::pair<std::vector<Sent>, std::vector<Action>>> blocks = {
      {{{0x90, 60, 100, 0}, {0xB3, 1, 127, 100}, {0xEF, 0x7F, 0x7F, 200}, {0x95, 64, 80, 300},
        {0xB0, 64, 100, 350}, {0x80, 60, 0, 400}, {0x90, 64, 0, 450}},
       {{0, [](T& e) { e.noteOn(60, 100); }}, {100, [](T& e) { e.setWheel(1.0); }},
        {200, [](T& e) { e.setBend(8191.0 / 8192.0 * 6.0); }}, {300, [](T& e) { e.noteOn(64, 80); }},
        {350, [](T& e) { e.setSustain(true); }}, {400, [](T& e) { e.noteOff(60); }},
        {450, [](T& e) { e.noteOff(64); }}}},
      {{{0xB0, 64, 0, 10}, {0xA0, 60, 10, 20}, {0xC0, 3, 0, 30}, {0xD0, 50, 0, 40}, {0xF4, 1, 1, 50},
        {0xF0, 1, 1, 60}, {0x40, 1, 1, 70}, {0xB0, 7, 10, 80}, {0x90, 30, 127, 90},
        {0xF5, 0x70, 0x2E, 100}, {0x90, 48, 90, 110}, {0xF5, 0x1C, 0x63, 300}},
       {{10, [](T& e) { e.setSustain(false); }}, {20, ignored}, {30, ignored}, {40, ignored}, {50, ignored},
        {60, ignored}, {70, ignored}, {80, ignored}, {90, [](T& e) { e.noteOn(30, 127); }},
        {100, [](T& e) { e.slide(60.0); }}, {110, [](T& e) { e.noteOn(48, 90); }},
        {300, [](T& e) { e.slide(127.0); }}}},
      {{{0xB0, 123, 0, 0}, {0x90, 50, 70, 5}, {0xB1, 121, 0, 100}, {0xB0, 1, 64, 150}, {0xB0, 120, 0, 300},
        {0x90, 67, 127, 400}, {0xF5, 0, 0, 500}},
       {{0, [](T& e) { e.allNotesOff(false); }}, {5, [](T& e) { e.noteOn(50, 70); }},
        {100, [](T& e) { e.resetControllers(); }}, {150, [](T& e) { e.setWheel(64 / 127.0); }},
        {300, [](T& e) { e.allNotesOff(true); }}, {400, [](T& e) { e.noteOn(67, 127); }},
        {500, [](T& e) { e.slide(0.0); }}}},
      {{}, {}},
  };
  std::vector<float> left(512), right(512);
  for (size_t b = 0; b < blocks.size(); ++b) {
    for (const Sent& m : blocks[b].first) ASSERT_EQ(r.midi(m.status, m.d1, m.d2, m.offset), noErr);
    r.run(512);
    renderLikeTheComponent(*engine, s, blocks[b].second, left.data(), right.data(), 512);
    for (int i = 0; i < 512; ++i) {
      // Exact equality is possible since both sides run the same engine code with the same calls
      // and the same split of frames.
      ASSERT_EQ(r.io.out[0][i], left[i]) << "block " << b << " frame " << i;
      ASSERT_EQ(r.io.out[1][i], right[i]) << "block " << b << " frame " << i;
    }
  }
}

TEST(SlidoraComponent, ResetSilencesTheNextRender) {
  Rig r;
  r.midi(0x90, 55, 120);
  r.run();
  AudioUnitReset(r.u, kAudioUnitScope_Global, 0);
  r.run();
  EXPECT_EQ(r.estado().pitch, 0.0f);
  // Not compared with exact zero: at the default settings the drive's shaper leaves a tiny offset
  // even without input.
  for (int i = 0; i < 512; ++i) ASSERT_LT(std::fabs(r.io.out[0][i]), 1e-4f) << i;
}

TEST(SlidoraComponent, NeedsTheWholeRecordingSection) {
  const std::vector<int16_t>& pcm = recordings();
  // One byte short of the full size must already fail, and at initialisation, not when the
  // instance is created. The override points into the recordings and does not outlive them, as
  // they are static.
  platformOverrideSection("__amostras", reinterpret_cast<const UInt8*>(pcm.data()), slidora::kSectionBytes - 1);
  {
    Unit u(slidora());
    EXPECT_EQ(AudioUnitInitialize(u), kAudioUnitErr_FailedInitialization);
  }
  platformOverrideSection("__amostras", reinterpret_cast<const UInt8*>(pcm.data()), slidora::kSectionBytes);
  {
    Unit u(slidora());
    EXPECT_EQ(AudioUnitInitialize(u), noErr);
  }
  // Has to come before the last instance, which would otherwise read the override again. The
  // checks above are EXPECT, so a failure there does not return early and leave the override in
  // place for later tests.
  platformClearSectionOverride(nullptr);
  Unit u(slidora());  // its own section, which the build embedded
  EXPECT_EQ(AudioUnitInitialize(u), noErr);
}

}  // namespace
