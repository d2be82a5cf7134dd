// Ritmello's component through the platform's AudioUnit and MusicDevice calls: its tables and
// value names, presets with their grooves, the groove and status properties, the groove in the
// saved state, the host's tempo and transport, and MIDI notes as sounds and as groove keys.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/image_section.h"
#include "plugins/ritmello/Fabrica.h"
#include "plugins/ritmello/Inventa.h"
#include "plugins/ritmello/Percu.h"
#include "tests/support/ComponentHost.h"
#include "tests/support/HostClock.h"
#include "tests/support/alloc_trap.h"

// Tests here drive a live Ritmello instance only through platform calls, and read what it did from
// the counters and step in property 64001. Most build a `Rig`, which joins the unit to output
// buffers and a simulated host clock. The usual order is parameters and preset first, then MIDI
// events, then a render, then the counters, because notes and groove changes show there only after
// a render. Timing checks rest on 48000 frames per second: at 120 beats per minute and four steps
// a beat, a step lasts 6000 frames.
extern "C" AudioComponentPlugInInterface* RitmelloFactory(const AudioComponentDescription*);

using namespace vorlano::test;
using namespace ritmello;

namespace {

// The static local is initialised on the first call, so registration runs once however many tests
// ask for the unit.
AudioComponent ritmelloUnit() {
  static AudioComponent c = registerComponent({kAudioUnitType_MusicDevice, fourCC("RtMl"), fourCC("ToV3"), 0, 0},
                                              CFSTR("VORLANO VST3: Ritmello"), &RitmelloFactory);
  return c;
}

// Unit, buffers and host clock for one test. A test changes the fields of `host` between renders
// to play the part of the DAW.
struct Rig {
  Unit u{ritmelloUnit()};
  StereoIO io{1156};
  HostClock host;
  // Callbacks and sample rate go in before AudioUnitInitialize, so the unit starts with both
  // known. Passing false leaves it uninitialised, for tests that need only properties or that
  // check the result of initialising themselves.
  explicit Rig(bool initialise = true, double rate = 48000) {
    EXPECT_EQ(u.set(kAudioUnitProperty_HostCallbacks, host.callbacks()), noErr);
    EXPECT_EQ(u.set(kAudioUnitProperty_SampleRate, Float64(rate), kAudioUnitScope_Output), noErr);
    if (initialise) {
      EXPECT_EQ(AudioUnitInitialize(u), noErr);
    }
  }
  OSStatus run(UInt32 frames) { return render(u, frames, io.buffers(frames)); }
  // Renders in pieces of at most 1024 frames, the last one shorter: 18001 frames become 17 pieces
  // of 1024 and one of 593. A failed ASSERT here leaves only this helper, and the calling test
  // goes on with its next line.
  void runFrames(int frames) {
    while (frames > 0) {
      const int n = std::min(frames, 1024);
      ASSERT_EQ(run(UInt32(n)), noErr);
      frames -= n;
    }
  }
  // Starts from zeroes, so a failed read gives an empty result as well as a recorded failure.
  // EXPECT is needed because googletest's ASSERT macros cannot be used in a function that returns
  // a value.
  PercuInfo info() {
    PercuInfo i{};
    EXPECT_EQ(u.get(kPropEstadoId, i), noErr);
    return i;
  }
  Groove groove() {
    Groove g{};
    EXPECT_EQ(u.get(kPropGrooveId, g), noErr);
    return g;
  }
  // `offset` counts frames from the start of the next render, so the event must be sent before the
  // `run` that is to contain it.
  OSStatus midi(UInt32 status, UInt32 d1, UInt32 d2, UInt32 offset = 0) {
    return MusicDeviceMIDIEvent(u, status, d1, d2, offset);
  }
  static constexpr AudioUnitPropertyID kPropGrooveId = 64000;
  static constexpr AudioUnitPropertyID kPropEstadoId = 64001;
};

// Compares all bytes, so steps stored beyond a track's length count too, although they do not
// play.
bool same(const Groove& a, const Groove& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Total over all sounds. Compared with a single counter, it shows that no other sound was hit.
uint32_t soundHits(const PercuInfo& i) {
  uint32_t n = 0;
  for (uint32_t h : i.hitsSound) n += h;
  return n;
}

TEST(RitmelloComponent, ParameterInformation) {
  Unit u(ritmelloUnit());
  // A row's position is its parameter id: "Tocar" is 0, "Reverb: tamanho" 16 and "Volume" 18. The
  // numbers are minimum, maximum and default. The transport test relies on "Tocar" defaulting to
  // 1, "Com o DAW".
  const ExpectedParameter rows[] = {
      {"Tocar", kAudioUnitParameterUnit_Indexed, 0, 2, 1, kCoarseFlags},
      {"Velocidade", kAudioUnitParameterUnit_Indexed, 0, 2, 1, kCoarseFlags},
      {"Balanço", kAudioUnitParameterUnit_Percent, 0, 100, 25, kFineFlags},
      {"Estranheza", kAudioUnitParameterUnit_Percent, 0, 100, 8, kFineFlags},
      {"Tom", kAudioUnitParameterUnit_RelativeSemiTones, -24, 24, 0, kCoarseFlags},
      {"Duração", kAudioUnitParameterUnit_Percent, 0, 100, 100, kFineFlags},
      {"Drive", kAudioUnitParameterUnit_Percent, 0, 100, 12, kFineFlags},
      {"Esmaga", kAudioUnitParameterUnit_Percent, 0, 100, 0, kFineFlags},
      {"Cordas fantasma", kAudioUnitParameterUnit_Percent, 0, 100, 0, kFineFlags},
      {"Nota das cordas", kAudioUnitParameterUnit_MIDINoteNumber, 28, 76, 45, kCoarseFlags},
      {"Wah maluco", kAudioUnitParameterUnit_Percent, 0, 100, 0, kFineFlags},
      {"Flanger", kAudioUnitParameterUnit_Percent, 0, 100, 0, kFineFlags},
      {"Delay", kAudioUnitParameterUnit_Percent, 0, 100, 12, kFineFlags},
      {"Delay: ritmo", kAudioUnitParameterUnit_Indexed, 0, 4, 2, kCoarseFlags},
      {"Delay: espiral", kAudioUnitParameterUnit_RelativeSemiTones, -12, 12, 0, kCoarseFlags},
      {"Reverb", kAudioUnitParameterUnit_Percent, 0, 100, 16, kFineFlags},
      {"Reverb: tamanho", kAudioUnitParameterUnit_Percent, 0, 100, 40, kFineFlags},
      {"Picote", kAudioUnitParameterUnit_Indexed, 0, 3, 0, kCoarseFlags},
      {"Volume", kAudioUnitParameterUnit_Decibels, -36, 12, 3, kFineFlags},
  };
  expectParameterTable(u, rows);
}

TEST(RitmelloComponent, ValueNamesOfTheIndexedParameters) {
  Unit u(ritmelloUnit());
  // Names stand in value order, so setting parameter 0 to 2 elsewhere in these tests means
  // "Sozinho".
  const struct {
    AudioUnitElement id;
    std::vector<std::string> names;
  } cases[] = {
      {0, {"Parado", "Com o DAW", "Sozinho"}},
      {1, {"Metade", "Normal", "Dobro"}},
      {13, {"1/16", "1/8", "1/8 pontuada", "1/4", "1/2"}},
      {17, {"Desligado", "1/8", "1/16", "1/32"}},
  };
  for (const auto& c : cases) expectValueNames(u, c.id, c.names);
  // Parameter 2, "Balanço", is a percentage and so has no value names.
  expectValueNames(u, 2, {});
}

TEST(RitmelloComponent, InstrumentProperties) {
  Rig r(false);
  // Begins at a value the component must not return, so the zero latency below has to have been
  // written by the call. `count` starts at 9 for the same reason.
  Float64 seconds = -1;
  EXPECT_EQ(r.u.get(kAudioUnitProperty_Latency, seconds), noErr);
  EXPECT_EQ(seconds, 0.0);
  EXPECT_EQ(r.u.get(kAudioUnitProperty_TailTime, seconds), noErr);
  EXPECT_NEAR(seconds, 0.4 * std::exp2(1.68) + 6, 1e-9);  // ≈ 7.28 s at "Reverb: tamanho" 40
  // The tail follows the parameter. The exponent is 4.2 times the size as a fraction: 0.40 gives
  // 1.68, and 1.00 gives 4.2, or about 13.35 s.
  r.u.setParam(16, 100);
  EXPECT_EQ(r.u.get(kAudioUnitProperty_TailTime, seconds), noErr);
  EXPECT_NEAR(seconds, 0.4 * std::exp2(4.2) + 6, 1e-9);
  UInt32 count = 9;
  EXPECT_EQ(r.u.get(kAudioUnitProperty_ElementCount, count, kAudioUnitScope_Input), noErr);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(r.u.get(kAudioUnitProperty_ElementCount, count, kAudioUnitScope_Output), noErr);
  EXPECT_EQ(count, 1u);
  AUChannelInfo channels{};
  EXPECT_EQ(r.u.get(kAudioUnitProperty_SupportedNumChannels, channels), noErr);
  EXPECT_EQ(channels.inChannels, 0);
  EXPECT_EQ(channels.outChannels, 2);
  EXPECT_EQ(r.u.get(kMusicDeviceProperty_InstrumentCount, count), noErr);
  EXPECT_EQ(count, 0u);
  // The offline-render flag is not this component's: refused, and it changes nothing.
  const UInt32 offline = 1;
  EXPECT_EQ(r.u.set(kAudioUnitProperty_OfflineRender, offline), kAudioUnitErr_InvalidProperty);
  UInt32 read = 0;
  EXPECT_EQ(r.u.get(kAudioUnitProperty_OfflineRender, read), kAudioUnitErr_InvalidProperty);
  AudioUnitCocoaViewInfo view{};
  ASSERT_EQ(r.u.get(kAudioUnitProperty_CocoaUI, view), noErr);
  EXPECT_EQ(utf8(view.mCocoaAUViewClass[0]), "RitmelloViewFactory_vst3");
  // The caller owns both references returned in the struct and has to release them.
  CFRelease(view.mCocoaAUViewBundleLocation);
  CFRelease(view.mCocoaAUViewClass[0]);
}

TEST(RitmelloComponent, ASectionOneByteShortFailsInitialize) {
  // Static, so the bytes outlive every instance that might still point at them.
  static std::vector<UInt8> almost(530973);
  platformOverrideSection("__amostras", almost.data(), almost.size());
  {
    Rig r(false);
    EXPECT_EQ(AudioUnitInitialize(r.u), kAudioUnitErr_FailedInitialization);
  }
  platformClearSectionOverride(nullptr);
  // A fresh instance initialises once the override is gone, which ties the failure above to the
  // short section and shows that it does not linger.
  Rig r(false);
  EXPECT_EQ(AudioUnitInitialize(r.u), noErr);
}

TEST(RitmelloComponent, CustomPropertyShapes) {
  Rig r(false);
  UInt32 size = 0;
  // Set to the opposite of the expected answer, so the false below must come from the call.
  Boolean writable = true;
  EXPECT_EQ(AudioUnitGetPropertyInfo(r.u, 64001, kAudioUnitScope_Global, 0, &size, &writable), noErr);
  EXPECT_EQ(size, 104u);
  EXPECT_FALSE(writable);
  EXPECT_EQ(AudioUnitGetPropertyInfo(r.u, 64000, kAudioUnitScope_Global, 0, &size, &writable), noErr);
  EXPECT_EQ(size, 168u);
  EXPECT_TRUE(writable);
  EXPECT_EQ(AudioUnitGetPropertyInfo(r.u, 64000, kAudioUnitScope_Output, 0, &size, &writable),
            kAudioUnitErr_InvalidScope);
  EXPECT_EQ(AudioUnitGetPropertyInfo(r.u, 64001, kAudioUnitScope_Global, 1, &size, &writable),
            kAudioUnitErr_InvalidElement);

  unsigned char buffer[200];
  // One byte less than the property needs is refused; no shortened copy is given.
  size = 103;
  EXPECT_EQ(AudioUnitGetProperty(r.u, 64001, kAudioUnitScope_Global, 0, buffer, &size),
            kAudioUnitErr_InvalidPropertyValue);
  // A null buffer asks for the size alone: the call succeeds and raises `size` from 0 to 104.
  size = 0;
  EXPECT_EQ(AudioUnitGetProperty(r.u, 64001, kAudioUnitScope_Global, 0, nullptr, &size), noErr);
  EXPECT_EQ(size, 104u);
  // Step -1 means the groove is not running, as here before any render.
  EXPECT_EQ(r.info().step, -1);
  EXPECT_EQ(AudioUnitSetProperty(r.u, 64001, kAudioUnitScope_Global, 0, buffer, 104), kAudioUnitErr_PropertyNotWritable);
  // 167 is one byte short of a groove. The property is writable, so this refusal concerns the
  // size, unlike the one above.
  EXPECT_EQ(AudioUnitSetProperty(r.u, 64000, kAudioUnitScope_Global, 0, buffer, 167), kAudioUnitErr_InvalidPropertyValue);
}

TEST(RitmelloComponent, FactoryPresetsAndThePresentOne) {
  Rig r(false);
  CFArrayRef list = nullptr;
  ASSERT_EQ(r.u.get(kAudioUnitProperty_FactoryPresets, list), noErr);
  ASSERT_EQ(CFArrayGetCount(list), 10);
  for (int i = 0; i < 10; ++i) {
    const auto* p = static_cast<const AUPreset*>(CFArrayGetValueAtIndex(list, i));
    EXPECT_EQ(p->presetNumber, i);
    EXPECT_EQ(utf8(p->presetName), kFabrica[i].name);
  }
  // The entries and their names were read while the list was held, since they may go with it.
  CFRelease(list);
  AUPreset present{};
  ASSERT_EQ(r.u.get(kAudioUnitProperty_PresentPreset, present), noErr);
  EXPECT_EQ(present.presetNumber, 0);
  EXPECT_EQ(utf8(present.presetName), "Roda de violão torto");
  CFRelease(present.presetName);
  EXPECT_TRUE(same(r.groove(), le(kFabrica[0].linhas)));

  // The presets' values are all in range and reach the parameters as written.
  ListenerLog log;
  ASSERT_EQ(AudioUnitAddPropertyListener(r.u, kAudioUnitProperty_PresentPreset, &ListenerLog::proc, &log), noErr);
  r.u.setParam(0, 2);  // "Sozinho" stays through every preset
  for (int n = 0; n < 10; ++n) {
    // A number from 0 up selects a factory preset by itself, so the name may be null; the
    // component supplies its own name when asked.
    ASSERT_EQ(r.u.set(kAudioUnitProperty_PresentPreset, AUPreset{n, nullptr}), noErr);
    EXPECT_EQ(r.u.param(0), 2.0f);
    // Starts at id 1 because a preset leaves parameter 0 alone, as the line above checks.
    for (AudioUnitParameterID id = 1; id < 19; ++id) EXPECT_EQ(r.u.param(id), kFabrica[n].values[id]) << n << " " << id;
    EXPECT_TRUE(same(r.groove(), le(kFabrica[n].linhas))) << n;
    ASSERT_EQ(r.u.get(kAudioUnitProperty_PresentPreset, present), noErr);
    EXPECT_EQ(present.presetNumber, n);
    EXPECT_EQ(utf8(present.presetName), kFabrica[n].name);
    CFRelease(present.presetName);
  }
  // One notification for each preset set, including the first, which chose the preset already
  // present.
  EXPECT_EQ(log.calls.size(), 10u);
  // 10 is one past the last preset. A negative number stands for a user preset, which is accepted
  // only with a name.
  EXPECT_EQ(r.u.set(kAudioUnitProperty_PresentPreset, AUPreset{10, CFSTR("x")}), kAudioUnitErr_InvalidPropertyValue);
  EXPECT_EQ(r.u.set(kAudioUnitProperty_PresentPreset, AUPreset{-1, nullptr}), kAudioUnitErr_InvalidPropertyValue);
  EXPECT_EQ(r.u.set(kAudioUnitProperty_PresentPreset, AUPreset{-1, CFSTR("Meu")}), noErr);
  ASSERT_EQ(r.u.get(kAudioUnitProperty_PresentPreset, present), noErr);
  EXPECT_EQ(utf8(present.presetName), "Meu");
  CFRelease(present.presetName);
  EXPECT_TRUE(same(r.groove(), le(kFabrica[9].linhas)));  // a rename keeps the groove
}

TEST(RitmelloComponent, AGrooveWrittenIsTidiedAndPlaysFromTheNextRender) {
  Rig r;
  r.u.setParam(0, 2);  // "Sozinho"
  r.u.setParam(3, 0);  // no strangeness, so only the written track sounds
  r.u.setParam(2, 0);  // no swing: a step every 6000 frames
  Groove g = inventa(7);
  // Only track 5 can be heard. The total of four hits further down also shows that tracks at
  // volume 0 count no hits.
  for (int t = 0; t < kTrackCount; ++t) g.t[t].volume = t == 5 ? 100 : 0;
  std::memset(g.t[5].passo, kBatida, sizeof g.t[5].passo);
  g.t[5].passos = 0;  // tidies to one step
  // 0x1C is 28, and its low four bits give 12.
  g.t[5].batida = 0x1C;  // tidies to sound 12
  ListenerLog log;
  ASSERT_EQ(AudioUnitAddPropertyListener(r.u, 64000, &ListenerLog::proc, &log), noErr);
  ASSERT_EQ(r.u.set(64000, g), noErr);
  EXPECT_EQ(log.calls.size(), 1u);
  const Groove back = r.groove();
  EXPECT_EQ(back.t[5].passos, 1);
  EXPECT_EQ(back.t[5].batida, 12);
  // Writing the groove plays nothing by itself; hits appear only once frames are rendered.
  EXPECT_EQ(r.info().hitsTrack[5], 0u);
  // Steps fall on frames 0, 6000, 12000 and 18000, and the extra frame brings in the last one. The
  // step number runs on to 3 while the track, one step long, hits its single cell each time: four
  // hits.
  r.runFrames(6000 * 3 + 1);  // steps 0 to 3 at 120 per minute
  const PercuInfo i = r.info();
  EXPECT_EQ(i.step, 3);
  EXPECT_EQ(i.hitsTrack[5], 4u);
  EXPECT_EQ(i.hitsSound[12], 4u);
  EXPECT_EQ(soundHits(i), 4u);
  EXPECT_GT(i.level, 0.0f);
}

TEST(RitmelloComponent, StateCarriesTheGroove) {
  Rig a(false);
  a.u.setParam(7, 33);
  // The saved bytes are compared with this groove directly, so it has to be one that tidying
  // leaves unchanged.
  const Groove written = inventa(99);
  ASSERT_EQ(a.u.set(64000, written), noErr);
  CFPropertyListRef state = nullptr;
  ASSERT_EQ(a.u.get(kAudioUnitProperty_ClassInfo, state), noErr);
  auto dict = static_cast<CFDictionaryRef>(state);
  // A borrowed reference that belongs to the dictionary: it is not released here and must not be
  // used after `state` is.
  auto data = static_cast<CFDataRef>(CFDictionaryGetValue(dict, CFSTR("groove")));
  ASSERT_NE(data, nullptr);
  ASSERT_EQ(CFGetTypeID(data), CFDataGetTypeID());
  ASSERT_EQ(CFDataGetLength(data), 168);
  EXPECT_EQ(std::memcmp(CFDataGetBytePtr(data), &written, 168), 0);

  Rig b(false);
  ASSERT_EQ(b.u.set(kAudioUnitProperty_ClassInfo, state), noErr);
  EXPECT_TRUE(same(b.groove(), written));
  EXPECT_EQ(b.u.param(7), 33.0f);

  // Refused grooves leave the one there; the parameters of the state still apply.
  const Groove before = b.groove();
  // Every byte is 0xEE, far from the groove already there, so the comparison would show it if any
  // of it were taken in.
  const Groove wild = [] {
    Groove g;
    std::memset(&g, 0xEE, sizeof g);
    return g;
  }();
  CFDataRef shortData = CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(&wild), 167);
  CFDataRef longData = CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(&wild), 168);
  // Three refusals: data one byte short, a value of the wrong type, and, for the null entry, no
  // "groove" key at all.
  CFTypeRef refused[] = {shortData, CFSTR("groove"), nullptr};
  for (CFTypeRef value : refused) {
    CFMutableDictionaryRef copy = CFDictionaryCreateMutableCopy(nullptr, 0, dict);
    if (value != nullptr) {
      CFDictionarySetValue(copy, CFSTR("groove"), value);
    } else {
      CFDictionaryRemoveValue(copy, CFSTR("groove"));
    }
    const float seven = 50;
    CFNumberRef n = CFNumberCreate(nullptr, kCFNumberFloat32Type, &seven);
    CFDictionarySetValue(copy, CFSTR("param7"), n);
    CFRelease(n);
    // Moved away from 50 first, so that value can only have come from the state just applied.
    b.u.setParam(7, 0);
    ASSERT_EQ(b.u.set(kAudioUnitProperty_ClassInfo, CFPropertyListRef(copy)), noErr);
    EXPECT_TRUE(same(b.groove(), before));
    EXPECT_EQ(b.u.param(7), 50.0f);
    CFRelease(copy);
  }
  // Exactly 168 bytes of anything are tidied in.
  CFMutableDictionaryRef copy = CFDictionaryCreateMutableCopy(nullptr, 0, dict);
  CFDictionarySetValue(copy, CFSTR("groove"), longData);
  ASSERT_EQ(b.u.set(kAudioUnitProperty_ClassInfo, CFPropertyListRef(copy)), noErr);
  // The expected groove is made by tidying the same bytes with `limpa`, so the component must
  // apply the same rules to a state it loads.
  Groove tidy = wild;
  limpa(tidy);
  EXPECT_TRUE(same(b.groove(), tidy));
  CFRelease(copy);
  CFRelease(shortData);
  CFRelease(longData);
  CFRelease(state);
}

TEST(RitmelloComponent, TheHostsTempoAndTransport) {
  // Host playing at beat 2.5: step 10 fires on the first frame.
  {
    Rig r;
    // At four steps a beat, 2.5 beats is exactly step 10, so one frame is enough to reach it.
    r.host.beat = 2.5;
    r.host.playing = true;
    ASSERT_EQ(r.run(1), noErr);
    EXPECT_EQ(r.info().step, 10);
    EXPECT_EQ(r.host.transportAsks, 1);
  }
  // A tempo callback that fails, or a tempo of 1 or less: 120 per minute and stopped; the
  // transport is not asked.
  for (auto [tempo, status] : {std::pair{140.0, OSStatus(-1)}, std::pair{1.0, noErr}, std::pair{0.0, noErr}}) {
    Rig r;
    r.host.tempo = tempo;
    r.host.tempoStatus = status;
    r.host.playing = true;
    r.runFrames(6000);
    EXPECT_EQ(r.info().step, -1) << tempo;  // "Com o DAW" with the host stopped
    EXPECT_EQ(r.host.transportAsks, 0);
    r.u.setParam(0, 2);
    // Stepping begins with the switch to "Sozinho": frames 0, 6000 and 12000 give step 2. Had the
    // 6000 stopped frames counted, it would be step 3.
    r.runFrames(6000 * 2 + 1);
    EXPECT_EQ(r.info().step, 2) << tempo;  // "Sozinho" at 120 per minute
  }
  // A transport that fails counts as stopped.
  Rig r;
  r.host.playing = true;
  // Here the tempo is good and only the transport call fails, so `playing` must be ignored
  // although it is true.
  r.host.transportStatus = -1;
  r.runFrames(6000);
  EXPECT_EQ(r.info().step, -1);
}

TEST(RitmelloComponent, NotesBelowSixtyPlaySounds) {
  Rig r;
  r.u.setParam(0, 0);  // "Parado"
  const struct {
    int note, sound;
  } cases[] = {{59, 7}, {36, 0}, {51, 15}, {52, 0}, {0, 12}, {35, 15}};
  // The sound is the note less 36, wrapped into 0 to 15. Note 59 gives 23 and so 7, note 52 gives
  // 16 and so 0, and note 0 gives -36, which wraps upwards to 12.
  for (const auto& c : cases) {
    // The counters run on for the life of the instance, so each note is judged by the difference.
    const PercuInfo before = r.info();
    ASSERT_EQ(r.midi(0x99, UInt32(c.note), 127, 10), noErr);  // any channel
    ASSERT_EQ(r.run(64), noErr);
    const PercuInfo after = r.info();
    EXPECT_EQ(after.hitsSound[c.sound], before.hitsSound[c.sound] + 1) << c.note;
    EXPECT_EQ(soundHits(after), soundHits(before) + 1) << c.note;
    // Notes count by sound only; the track counters belong to the groove, which is stopped.
    for (int t = 0; t < kTrackCount; ++t) EXPECT_EQ(after.hitsTrack[t], 0u);
  }
}

TEST(RitmelloComponent, ANoteSoundsFromItsFrame) {
  Rig r;
  // With the groove stopped, the output holds nothing but the note and the effects.
  r.u.setParam(0, 0);
  ASSERT_EQ(r.midi(0x90, 36, 127, 10), noErr);  // "Bumbo", which rises from silence in half a millisecond
  ASSERT_EQ(r.run(64), noErr);
  // The note starts at frame 10. Frame 9 lies before it and frame 10 is its first sample, still at
  // zero, so the first audible one is frame 11.
  for (size_t i : {9, 10}) EXPECT_LT(std::fabs(r.io.out[0][i]), 1e-4) << i;  // only the drive's bias
  EXPECT_GT(std::fabs(r.io.out[0][11]), 5e-4);  // its second sample
  float loudest = 0;
  for (int i = 11; i < 40; ++i) loudest = std::max(loudest, std::fabs(r.io.out[0][size_t(i)]));
  EXPECT_GT(loudest, 0.01f);
}

TEST(RitmelloComponent, NotesFromSixtyStartAndStopTheGroove) {
  Rig r;
  r.u.setParam(0, 0);  // "Parado"
  r.u.set(kAudioUnitProperty_PresentPreset, AUPreset{9, nullptr});  // the silent groove
  // Set after the preset, which writes parameters 1 to 18 and would replace it.
  r.u.setParam(3, 0);
  ASSERT_EQ(r.midi(0x90, 60, 100, 100), noErr);
  ASSERT_EQ(r.run(512), noErr);
  EXPECT_EQ(r.info().step, 0);
  EXPECT_EQ(soundHits(r.info()), 0u);  // note 60 plays no sound by itself
  // The note came at frame 100 of a 512-frame render, leaving 412 frames. With these 12000 that
  // makes 12412, past the step at 12000 and short of the one at 18000.
  r.runFrames(6000 * 2);
  EXPECT_EQ(r.info().step, 2);  // the clock started on the note's frame
  ASSERT_EQ(r.midi(0x90, 60, 0, 5), noErr);  // velocity 0: a release
  ASSERT_EQ(r.run(64), noErr);
  EXPECT_EQ(r.info().step, -1);
  // All notes off forgets the held notes without stopping; the next render decides.
  ASSERT_EQ(r.midi(0x90, 64, 100, 0), noErr);
  ASSERT_EQ(r.run(64), noErr);
  ASSERT_EQ(r.midi(0xB0, 123, 0, 0), noErr);
  ASSERT_EQ(r.run(64), noErr);
  EXPECT_GE(r.info().step, 0);
  ASSERT_EQ(r.run(64), noErr);
  EXPECT_EQ(r.info().step, -1);
}

TEST(RitmelloComponent, RenderAllocatesNothing) {
  Rig r;
  r.u.setParam(0, 2);
  r.u.set(kAudioUnitProperty_PresentPreset, AUPreset{4, nullptr});
  // These follow the preset for the same reason as above: it would overwrite them. Parameter 0 may
  // come before it, since presets leave it alone.
  for (AudioUnitParameterID id : {6u, 7u, 8u, 10u, 11u, 17u}) r.u.setParam(id, 60);
  // One render before the trap is set, so anything done only on the first render is not counted.
  ASSERT_EQ(r.run(1024), noErr);
  vorlano::test::AllocTrap trap;
  for (int i = 0; i < 60; ++i) {
    // Runs through notes 36 to 59, all of them sounds. From round 48 the even rounds place the
    // note at frame 336 or later while rendering only 333 frames, so offsets beyond the end are
    // covered too.
    r.midi(0x90, UInt32(36 + i % 24), 100, UInt32(i * 7 % 500));
    r.midi(0xE0, 0, UInt32(i * 2 % 128), 3);
    // Note 62 is a groove key: pressed every tenth round and released five rounds later, it starts
    // and stops the groove while the trap is counting.
    if (i % 10 == 0) r.midi(0x90, 62, 90, 0);
    if (i % 10 == 5) r.midi(0x80, 62, 0, 100);
    if (i == 30) r.midi(0xB0, 120, 0, 0);
    // Alternates between 333 and 1024 frames, so a change of block size is covered as well.
    ASSERT_EQ(r.run(i % 2 ? 1024 : 333), noErr);
  }
  EXPECT_EQ(trap.allocations(), 0u);
  EXPECT_EQ(trap.locks(), 0u);
}

}  // namespace
