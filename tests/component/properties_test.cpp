// The component's entry table, parameters, presets and standard properties, reached as a host
// reaches them.
#include <cmath>
#include <limits>

#include "tests/component/TestPlugins.h"

using namespace vorlano::test;

namespace {

// Drives the effect and instrument components through the AudioUnit C calls and checks status
// codes, stored values and listener calls. Tests that open a component make their own Unit, so no
// state passes between them, but the order of calls inside a test matters because later
// expectations build on values left by earlier ones. Where a ListenerLog is attached, a refused
// set must leave it empty, so a change to validation can break notification tests too. Arrays,
// preset names and view references read from a property are released by the test; parameter names
// are not.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Lookup answers null for a selector the mode does not implement. The first list is absent from
// both modes, the second is present in the instrument alone and the third in both, so giving a
// selector to another mode means moving it between these lists.
TEST(Lookup, AnswersOnlyItsModesSelectors) {
  auto* fx = TestEffectFactory(nullptr);
  auto* in = TestInstrumentFactory(nullptr);
  for (SInt16 sel : {0, 8, 12, 13, 19, 0x100, 0x103, 0x104, 0x107}) {
    EXPECT_EQ(fx->Lookup(sel), nullptr) << sel;
    EXPECT_EQ(in->Lookup(sel), nullptr) << sel;
  }
  for (SInt16 sel : {0x101, 0x102, 0x105, 0x106}) {
    EXPECT_EQ(fx->Lookup(sel), nullptr) << sel;
    EXPECT_NE(in->Lookup(sel), nullptr) << sel;
  }
  for (SInt16 sel : {1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 14, 15, 16, 17, 18}) {
    EXPECT_NE(fx->Lookup(sel), nullptr) << sel;
    EXPECT_NE(in->Lookup(sel), nullptr) << sel;
  }
  // Never opened: Close frees the record without touching anything else.
  EXPECT_EQ(fx->Close(fx), noErr);
  EXPECT_EQ(in->Close(in), noErr);
}

// Everything is read before AudioUnitInitialize, so the values come from construction alone.
// Factory preset 0 already counts as present, and its name comes back as a reference the caller
// has to release.
TEST(Defaults, NewInstanceBeforeInitialize) {
  Unit u(effectComponent());
  for (AudioUnitScope scope : {kAudioUnitScope_Input, kAudioUnitScope_Output}) {
    AudioStreamBasicDescription f{};
    ASSERT_EQ(u.get(kAudioUnitProperty_StreamFormat, f, scope), noErr);
    EXPECT_EQ(f.mSampleRate, 44100.0);
    EXPECT_EQ(f.mFormatID, kAudioFormatLinearPCM);
    // 0x29 is float (0x01), packed (0x08) and non-interleaved (0x20). Because of the last one the
    // byte counts describe a single channel: 4 bytes per frame even though there are 2 channels.
    EXPECT_EQ(f.mFormatFlags, 0x29u);
    EXPECT_EQ(f.mBytesPerPacket, 4u);
    EXPECT_EQ(f.mFramesPerPacket, 1u);
    EXPECT_EQ(f.mBytesPerFrame, 4u);
    EXPECT_EQ(f.mChannelsPerFrame, 2u);
    EXPECT_EQ(f.mBitsPerChannel, 32u);
  }
  UInt32 maxFrames = 0;
  EXPECT_EQ(u.get(kAudioUnitProperty_MaximumFramesPerSlice, maxFrames), noErr);
  EXPECT_EQ(maxFrames, 1156u);
  EXPECT_EQ(u.param(0), 0.0f);
  EXPECT_EQ(u.param(1), 0.0f);
  EXPECT_EQ(u.param(2), 100.0f);
  AUPreset present{};
  ASSERT_EQ(u.get(kAudioUnitProperty_PresentPreset, present), noErr);
  EXPECT_EQ(present.presetNumber, 0);
  EXPECT_EQ(utf8(present.presetName), "Padrão");
  CFRelease(present.presetName);
}

// The expected code is that of the first check to fail. Row one is wrong in scope, element, id and
// pointer, and only the scope is reported; the following rows repair these in turn until the last
// one succeeds, which pins the order of the checks.
TEST(Parameters, ChecksInOrderScopeElementIdPointer) {
  Unit u(effectComponent());
  float v;
  struct Case {
    AudioUnitParameterID id;
    AudioUnitScope scope;
    AudioUnitElement element;
    float* out;
    OSStatus expected;
  } cases[] = {
      {99, kAudioUnitScope_Input, 1, nullptr, kAudioUnitErr_InvalidScope},
      {99, kAudioUnitScope_Global, 1, nullptr, kAudioUnitErr_InvalidElement},
      {3, kAudioUnitScope_Global, 0, nullptr, kAudioUnitErr_InvalidParameter},
      {2, kAudioUnitScope_Global, 0, nullptr, kAudio_ParamError},
      {2, kAudioUnitScope_Global, 0, &v, noErr},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AudioUnitGetParameter(u, c.id, c.scope, c.element, c.out), c.expected) << c.id;
    if (c.out == nullptr) {  // the set has no pointer to check: a valid id succeeds
      EXPECT_EQ(AudioUnitSetParameter(u, c.id, c.scope, c.element, 1.0f, 0),
                c.expected == kAudio_ParamError ? noErr : c.expected)
          << c.id;
    }
  }
}

// The rows run in sequence on one unit, so stored is what all writes so far have left behind. NaN
// and both infinities return noErr yet leave 5.5 in place; they are not clamped to an end of the
// range. Finite values are clamped: 30 becomes 24 and -100 becomes -24.
TEST(Parameters, ValueRuleIgnoresNonFiniteAndClamps) {
  Unit u(effectComponent());
  struct Case {
    float written;
    float stored;
  } cases[] = {{5.5f, 5.5f}, {kNaN, 5.5f}, {kInf, 5.5f}, {-kInf, 5.5f}, {30.0f, 24.0f}, {-100.0f, -24.0f}};
  for (const Case& c : cases) {
    EXPECT_EQ(u.setParam(0, c.written), noErr);
    EXPECT_EQ(u.param(0), c.stored) << c.written;
  }
}

// Events are applied one by one and not as a transaction. Fields left at zero select the global
// scope and element 0, so the id is the only thing wrong with the middle event.
TEST(Parameters, ScheduleStopsAtFirstBadEventAndTakesRampEnds) {
  Unit u(effectComponent());
  AudioUnitParameterEvent events[3] = {};
  events[0].parameter = 0;
  events[0].eventType = kParameterEvent_Immediate;
  events[0].eventValues.immediate.value = 6.0f;
  events[1].parameter = 7;
  events[1].eventType = kParameterEvent_Immediate;
  events[2].parameter = 2;
  events[2].eventType = kParameterEvent_Immediate;
  events[2].eventValues.immediate.value = 10.0f;
  // Parameter 7 does not exist, so the call fails at the second event. The first has already set
  // parameter 0 to 6 and is not rolled back; the third is not reached, so parameter 2 keeps its
  // default of 100.
  EXPECT_EQ(AudioUnitScheduleParameters(u, events, 3), kAudioUnitErr_InvalidParameter);
  EXPECT_EQ(u.param(0), 6.0f);
  EXPECT_EQ(u.param(2), 100.0f);

  AudioUnitParameterEvent ramp{};
  ramp.parameter = 2;
  ramp.eventType = kParameterEvent_Ramped;
  // The ramp runs from 10 to 40 over 512 frames. The end value is readable straight after the
  // call, with no render in between, so the ramp is stored as a jump to 40.
  ramp.eventValues.ramp = {0, 512, 10.0f, 40.0f};
  EXPECT_EQ(AudioUnitScheduleParameters(u, &ramp, 1), noErr);
  EXPECT_EQ(u.param(2), 40.0f);
}

TEST(ParameterInfo, PublishesRowsWithFlags) {
  Unit u(effectComponent());
  AudioUnitParameterInfo info{};
  UInt32 size = 0;
  // A null data pointer asks for the size alone. The size pointer is required even when there is a
  // buffer to fill, as the next call shows.
  EXPECT_EQ(AudioUnitGetProperty(u, kAudioUnitProperty_ParameterInfo, kAudioUnitScope_Global, 0,
                                 nullptr, &size),
            noErr);
  EXPECT_EQ(size, 104u);
  EXPECT_EQ(AudioUnitGetProperty(u, kAudioUnitProperty_ParameterInfo, kAudioUnitScope_Global, 0,
                                 &info, nullptr),
            kAudio_ParamError);
  // The flags shared by all three rows; the rows add what is particular to them.
  const UInt32 base = 0xC8000000;
  struct Case {
    AudioUnitElement id;
    const char* name;
    UInt32 flags;
    float min, max, def;
  } cases[] = {
      {0, "Ganho", base | kAudioUnitParameterFlag_DisplayLogarithmic | kAudioUnitParameterFlag_IsHighResolution, -24, 24, 0},
      {1, "Modo", base, 0, 2, 0},
      {2, "Mix", base | kAudioUnitParameterFlag_IsHighResolution, 0, 100, 100},
  };
  for (const Case& c : cases) {
    // For this property the element argument carries the parameter id, not a bus number.
    ASSERT_EQ(u.get(kAudioUnitProperty_ParameterInfo, info, kAudioUnitScope_Global, c.id), noErr);
    EXPECT_STREQ(info.name, c.name);
    EXPECT_EQ(utf8(info.cfNameString), c.name);
    EXPECT_EQ(info.flags, c.flags) << c.id;
    // Without this flag the host does not own cfNameString, which is why the loop reads the name
    // and releases nothing. Setting the flag would make hosts drop a reference they were not
    // given.
    EXPECT_EQ(info.flags & kAudioUnitParameterFlag_CFNameRelease, 0u);
    EXPECT_EQ(info.minValue, c.min);
    EXPECT_EQ(info.maxValue, c.max);
    EXPECT_EQ(info.defaultValue, c.def);
    EXPECT_EQ(info.unitName, nullptr);
  }
  // Since the element is the id here, an unknown one is reported as a bad parameter and not as a
  // bad element.
  EXPECT_EQ(u.get(kAudioUnitProperty_ParameterInfo, info, kAudioUnitScope_Global, 3),
            kAudioUnitErr_InvalidParameter);
  EXPECT_EQ(u.get(kAudioUnitProperty_ParameterInfo, info, kAudioUnitScope_Input, 0),
            kAudioUnitErr_InvalidScope);
  // One byte less than the 104 reported above: a short buffer is refused instead of being filled
  // in part.
  char small[103];
  size = sizeof small;
  EXPECT_EQ(AudioUnitGetProperty(u, kAudioUnitProperty_ParameterInfo, kAudioUnitScope_Global, 0,
                                 small, &size),
            kAudioUnitErr_InvalidPropertyValue);
}

// Asking a scope without parameters is no error: the input scope answers noErr with an empty list.
TEST(ParameterList, GlobalListsIdsOtherScopesAreEmpty) {
  Unit u(effectComponent());
  UInt32 ids[3] = {9, 9, 9};
  UInt32 size = sizeof ids;
  ASSERT_EQ(AudioUnitGetProperty(u, kAudioUnitProperty_ParameterList, kAudioUnitScope_Global, 0, ids,
                                 &size),
            noErr);
  // Three ids of 4 bytes each. The array starts out filled with 9, so the values below must have
  // been written by the call.
  EXPECT_EQ(size, 12u);
  EXPECT_EQ(ids[0], 0u);
  EXPECT_EQ(ids[2], 2u);
  size = 0;
  EXPECT_EQ(AudioUnitGetPropertyInfo(u, kAudioUnitProperty_ParameterList, kAudioUnitScope_Input, 0,
                                     &size, nullptr),
            noErr);
  EXPECT_EQ(size, 0u);
}

// Only parameter 1 has named values. Its range is 0 to 2 and the array has 3 entries, so a value
// serves directly as an index: 2 is "Mudo". The array belongs to the caller.
TEST(ValueStrings, OnlyListParameters) {
  Unit u(effectComponent());
  CFArrayRef names = nullptr;
  ASSERT_EQ(u.get(kAudioUnitProperty_ParameterValueStrings, names, kAudioUnitScope_Global, 1), noErr);
  ASSERT_EQ(CFArrayGetCount(names), 3);
  EXPECT_EQ(utf8(static_cast<CFStringRef>(CFArrayGetValueAtIndex(names, 2))), "Mudo");
  CFRelease(names);
  EXPECT_EQ(u.get(kAudioUnitProperty_ParameterValueStrings, names, kAudioUnitScope_Global, 0),
            kAudioUnitErr_InvalidProperty);
  // The list test comes before the scope test.
  EXPECT_EQ(u.get(kAudioUnitProperty_ParameterValueStrings, names, kAudioUnitScope_Input, 0),
            kAudioUnitErr_InvalidProperty);
  // With a list parameter the first test passes, and the wrong scope is what gets reported.
  EXPECT_EQ(u.get(kAudioUnitProperty_ParameterValueStrings, names, kAudioUnitScope_Input, 1),
            kAudioUnitErr_InvalidScope);
}

// The entries are pointers to AUPreset structures owned by the array, not Core Foundation objects,
// and entry i has preset number i.
TEST(Presets, FactoryListAndPresentPreset) {
  Unit u(effectComponent());
  CFArrayRef presets = nullptr;
  ASSERT_EQ(u.get(kAudioUnitProperty_FactoryPresets, presets), noErr);
  ASSERT_EQ(CFArrayGetCount(presets), 3);
  const char* names[] = {"Padrão", "Alto", "Silêncio"};
  for (CFIndex i = 0; i < 3; ++i) {
    auto* p = static_cast<const AUPreset*>(CFArrayGetValueAtIndex(presets, i));
    EXPECT_EQ(p->presetNumber, i);
    EXPECT_EQ(utf8(p->presetName), names[i]);
  }
  // Copied out because the entry may go away with the array. Only the number is used after the
  // release; the copied name pointer is not kept alive by this copy.
  const AUPreset last = *static_cast<const AUPreset*>(CFArrayGetValueAtIndex(presets, 2));
  CFRelease(presets);

  ListenerLog log;
  ASSERT_EQ(AudioUnitAddPropertyListener(u, kAudioUnitProperty_PresentPreset, &ListenerLog::proc, &log),
            noErr);
  // A negative number marks a preset of the user's own and needs a name. Number 3 is refused
  // because the factory presets end at 2, even though it has a name. Neither attempt reaches the
  // listener.
  EXPECT_EQ(u.set(kAudioUnitProperty_PresentPreset, AUPreset{-1, nullptr}),
            kAudioUnitErr_InvalidPropertyValue);
  EXPECT_EQ(u.set(kAudioUnitProperty_PresentPreset, AUPreset{3, CFSTR("x")}),
            kAudioUnitErr_InvalidPropertyValue);
  EXPECT_TRUE(log.calls.empty());

  u.setParam(0, 3.0f);
  // A user preset changes the number and name alone, so the gain of 3 set just before survives.
  ASSERT_EQ(u.set(kAudioUnitProperty_PresentPreset, AUPreset{-1, CFSTR("Meu")}), noErr);
  EXPECT_EQ(u.param(0), 3.0f);
  AUPreset present{};
  u.get(kAudioUnitProperty_PresentPreset, present);
  EXPECT_EQ(present.presetNumber, -1);
  EXPECT_EQ(utf8(present.presetName), "Meu");
  CFRelease(present.presetName);

  // A factory number applies its row; the caller's name is ignored.
  ASSERT_EQ(u.set(kAudioUnitProperty_PresentPreset, AUPreset{last.presetNumber, CFSTR("ignorado")}), noErr);
  EXPECT_EQ(u.param(0), -24.0f);
  EXPECT_EQ(u.param(1), 2.0f);
  u.get(kAudioUnitProperty_PresentPreset, present);
  EXPECT_EQ(present.presetNumber, 2);
  EXPECT_EQ(utf8(present.presetName), "Silêncio");
  CFRelease(present.presetName);
  // One call for the user preset and one for the factory preset. The refused sets and the
  // parameter write added none.
  EXPECT_EQ(log.calls.size(), 2u);
}

// Each row spoils one thing in a description the unit itself handed out, so the refusal can be
// blamed on that change alone. The NaN row matters because NaN fails every ordered comparison: a
// check written as "rate below minimum" would let it through.
TEST(StreamFormat, RefusesWhatTheEngineCannotTake) {
  Unit u(effectComponent());
  AudioStreamBasicDescription good{};
  ASSERT_EQ(u.get(kAudioUnitProperty_StreamFormat, good, kAudioUnitScope_Output), noErr);
  struct Case {
    const char* what;
    void (*change)(AudioStreamBasicDescription&);
  } cases[] = {
      {"16 bits", [](AudioStreamBasicDescription& f) { f.mBitsPerChannel = 16; }},
      {"interleaved", [](AudioStreamBasicDescription& f) { f.mFormatFlags &= ~kAudioFormatFlagIsNonInterleaved; }},
      {"big endian", [](AudioStreamBasicDescription& f) { f.mFormatFlags |= kAudioFormatFlagIsBigEndian; }},
      {"integer", [](AudioStreamBasicDescription& f) { f.mFormatFlags &= ~kAudioFormatFlagIsFloat; }},
      {"3 channels", [](AudioStreamBasicDescription& f) { f.mChannelsPerFrame = 3; }},
      {"7999 Hz", [](AudioStreamBasicDescription& f) { f.mSampleRate = 7999; }},
      {"NaN Hz", [](AudioStreamBasicDescription& f) { f.mSampleRate = std::nan(""); }},
      {"not lpcm", [](AudioStreamBasicDescription& f) { f.mFormatID = fourCC("aac "); }},
  };
  for (const Case& c : cases) {
    // A fresh copy per row keeps one row's change out of the next.
    AudioStreamBasicDescription f = good;
    c.change(f);
    EXPECT_EQ(u.set(kAudioUnitProperty_StreamFormat, f, kAudioUnitScope_Output),
              kAudioUnitErr_FormatNotSupported)
        << c.what;
  }
  AudioStreamBasicDescription out{};
  // AudioStreamBasicDescription takes 40 bytes, one more than offered here.
  UInt32 size = 39;
  EXPECT_EQ(AudioUnitGetProperty(u, kAudioUnitProperty_StreamFormat, kAudioUnitScope_Output, 0, &out, &size),
            kAudioUnitErr_InvalidPropertyValue);

  // Extra flag bits of the caller are not kept.
  AudioStreamBasicDescription mono = good;
  mono.mChannelsPerFrame = 1;
  mono.mFormatFlags |= 0x40;
  // Mono is accepted on the input while the output still has 2 channels, so a set does not compare
  // the two scopes. The flags read back are the plain 0x29, without the added 0x40.
  ASSERT_EQ(u.set(kAudioUnitProperty_StreamFormat, mono, kAudioUnitScope_Input), noErr);
  ASSERT_EQ(u.get(kAudioUnitProperty_StreamFormat, out, kAudioUnitScope_Input), noErr);
  EXPECT_EQ(out.mChannelsPerFrame, 1u);
  EXPECT_EQ(out.mFormatFlags, 0x29u);
}

// A new rate also changes the stream format, so one set notifies both properties, and hosts may
// depend on the format coming first.
TEST(StreamFormat, SampleRateNotifiesFormatThenRateAndIsFrozenWhileInitialized) {
  Unit u(effectComponent());
  ListenerLog log;
  AudioUnitAddPropertyListener(u, kAudioUnitProperty_StreamFormat, &ListenerLog::proc, &log);
  AudioUnitAddPropertyListener(u, kAudioUnitProperty_SampleRate, &ListenerLog::proc, &log);
  ASSERT_EQ(u.set(kAudioUnitProperty_SampleRate, Float64(48000), kAudioUnitScope_Output), noErr);
  ASSERT_EQ(log.calls.size(), 2u);
  EXPECT_EQ(log.calls[0].id, kAudioUnitProperty_StreamFormat);
  EXPECT_EQ(log.calls[1].id, kAudioUnitProperty_SampleRate);
  EXPECT_EQ(log.calls[1].scope, kAudioUnitScope_Output);
  // Brings the input to the rate of the output before initialization, so both scopes are at 48000
  // from here on.
  ASSERT_EQ(u.set(kAudioUnitProperty_SampleRate, Float64(48000), kAudioUnitScope_Input), noErr);
  ASSERT_EQ(AudioUnitInitialize(u), noErr);
  log.calls.clear();
  // Equality is tested before the initialized state: writing the current rate succeeds silently,
  // while 44100 is refused.
  EXPECT_EQ(u.set(kAudioUnitProperty_SampleRate, Float64(48000), kAudioUnitScope_Output), noErr);
  EXPECT_EQ(u.set(kAudioUnitProperty_SampleRate, Float64(44100), kAudioUnitScope_Output),
            kAudioUnitErr_Initialized);
  // 512 differs from the 1156 in force, so the slice size is frozen in the same way.
  EXPECT_EQ(u.set(kAudioUnitProperty_MaximumFramesPerSlice, UInt32(512)), kAudioUnitErr_Initialized);
  EXPECT_TRUE(log.calls.empty());
}

// 1156 is the value a new unit starts with, so writing it is accepted without a notification. The
// move to 4096 is the one real change and makes the one call.
TEST(MaximumFrames, ZeroRefusedSameValueSilent) {
  Unit u(effectComponent());
  ListenerLog log;
  AudioUnitAddPropertyListener(u, kAudioUnitProperty_MaximumFramesPerSlice, &ListenerLog::proc, &log);
  EXPECT_EQ(u.set(kAudioUnitProperty_MaximumFramesPerSlice, UInt32(0)), kAudioUnitErr_InvalidPropertyValue);
  EXPECT_EQ(u.set(kAudioUnitProperty_MaximumFramesPerSlice, UInt32(1156)), noErr);
  EXPECT_TRUE(log.calls.empty());
  EXPECT_EQ(u.set(kAudioUnitProperty_MaximumFramesPerSlice, UInt32(4096)), noErr);
  EXPECT_EQ(log.calls.size(), 1u);
}

// Covers which error wins for a property that exists but cannot be used as asked, and which
// properties exist in one mode only. An id foreign to the mode gets the same answer as an unknown
// one such as 9999.
TEST(Properties, WritabilityAndModeSpecificIds) {
  Unit fx(effectComponent());
  Unit in(instrumentComponent());
  UInt32 v = 0;
  EXPECT_EQ(fx.set(kAudioUnitProperty_LastRenderError, v), kAudioUnitErr_PropertyNotWritable);
  EXPECT_EQ(fx.set(kAudioUnitProperty_BypassEffect, v, kAudioUnitScope_Input), kAudioUnitErr_InvalidScope);
  EXPECT_EQ(fx.set(kAudioUnitProperty_BypassEffect, v, kAudioUnitScope_Global, 1), kAudioUnitErr_InvalidElement);
  // Three bytes cannot hold the UInt32 this property takes.
  EXPECT_EQ(AudioUnitSetProperty(fx, kAudioUnitProperty_BypassEffect, kAudioUnitScope_Global, 0, &v, 3),
            kAudioUnitErr_InvalidPropertyValue);
  EXPECT_EQ(fx.get(9999, v), kAudioUnitErr_InvalidProperty);
  EXPECT_EQ(fx.get(kMusicDeviceProperty_InstrumentCount, v), kAudioUnitErr_InvalidProperty);
  EXPECT_EQ(fx.get(kAudioUnitProperty_OfflineRender, v), kAudioUnitErr_InvalidProperty);
  // These concern audio coming in, which the instrument does not have, so even asking for their
  // size fails.
  for (AudioUnitPropertyID id : {kAudioUnitProperty_MakeConnection, kAudioUnitProperty_SetRenderCallback,
                                 kAudioUnitProperty_BypassEffect, kAudioUnitProperty_InPlaceProcessing}) {
    UInt32 size = 0;
    EXPECT_EQ(AudioUnitGetPropertyInfo(in, id, kAudioUnitScope_Global, 0, &size, nullptr),
              kAudioUnitErr_InvalidProperty)
        << id;
  }
  EXPECT_EQ(in.get(kMusicDeviceProperty_InstrumentCount, v), noErr);
  EXPECT_EQ(v, 0u);
  EXPECT_EQ(in.get(kAudioUnitProperty_ElementCount, v, kAudioUnitScope_Input), noErr);
  EXPECT_EQ(v, 0u);
  EXPECT_EQ(in.get(kAudioUnitProperty_ElementCount, v, kAudioUnitScope_Output), noErr);
  EXPECT_EQ(v, 1u);
  // The instrument has no input elements, so the input scope is refused for a rate that an effect
  // accepts there.
  EXPECT_EQ(in.set(kAudioUnitProperty_SampleRate, Float64(48000), kAudioUnitScope_Input),
            kAudioUnitErr_InvalidScope);
  AudioStreamBasicDescription f{};
  in.get(kAudioUnitProperty_StreamFormat, f, kAudioUnitScope_Output);
  // The instrument puts out stereo only, in line with the 0 in and 2 out it reports below, so the
  // mono output an engine might allow an effect is refused.
  f.mChannelsPerFrame = 1;
  EXPECT_EQ(in.set(kAudioUnitProperty_StreamFormat, f, kAudioUnitScope_Output), kAudioUnitErr_FormatNotSupported);

  AUChannelInfo fxChannels[2] = {};
  ASSERT_EQ(fx.get(kAudioUnitProperty_SupportedNumChannels, fxChannels), noErr);
  EXPECT_EQ(fxChannels[0].inChannels, 1);
  EXPECT_EQ(fxChannels[1].outChannels, 2);
  AUChannelInfo inChannels{};
  ASSERT_EQ(in.get(kAudioUnitProperty_SupportedNumChannels, inChannels), noErr);
  EXPECT_EQ(inChannels.inChannels, 0);
  EXPECT_EQ(inChannels.outChannels, 2);
  // Starts at a value neither property reports, so the 1.0 must have been written by the call.
  Float64 seconds = -1;
  EXPECT_EQ(fx.get(kAudioUnitProperty_TailTime, seconds), noErr);
  EXPECT_EQ(seconds, 1.0);
  EXPECT_EQ(fx.get(kAudioUnitProperty_Latency, seconds), noErr);
  EXPECT_EQ(seconds, 0.0);
}

// Setting the structure stores it for reading back; setting null data with size 0 is a valid way
// to withdraw it.
TEST(Properties, HostCallbacksNullClears) {
  Unit u(effectComponent());
  HostCallbackInfo info{};
  info.hostUserData = &info;
  info.beatAndTempoProc = [](void*, Float64*, Float64*) -> OSStatus { return noErr; };
  ASSERT_EQ(u.set(kAudioUnitProperty_HostCallbacks, info), noErr);
  HostCallbackInfo read{};
  u.get(kAudioUnitProperty_HostCallbacks, read);
  EXPECT_EQ(read.beatAndTempoProc, info.beatAndTempoProc);
  EXPECT_EQ(AudioUnitSetProperty(u, kAudioUnitProperty_HostCallbacks, kAudioUnitScope_Global, 0, nullptr, 0), noErr);
  // read still holds the pointers from the first get, so the nulls below show that the cleared
  // structure was really copied out.
  u.get(kAudioUnitProperty_HostCallbacks, read);
  EXPECT_EQ(read.beatAndTempoProc, nullptr);
  EXPECT_EQ(read.hostUserData, nullptr);
}

// Registrations are kept as a list and not as a set: the same procedure with the same user data
// can be in it twice and is then called twice. Removing one that is not there succeeds.
TEST(Listeners, DuplicatesRemovalAndChangesDuringNotify) {
  Unit u(effectComponent());
  ListenerLog log;
  EXPECT_EQ(AudioUnitRemovePropertyListenerWithUserData(u, kAudioUnitProperty_BypassEffect, &ListenerLog::proc, &log),
            noErr);
  AudioUnitAddPropertyListener(u, kAudioUnitProperty_BypassEffect, &ListenerLog::proc, &log);
  AudioUnitAddPropertyListener(u, kAudioUnitProperty_BypassEffect, &ListenerLog::proc, &log);
  u.set(kAudioUnitProperty_BypassEffect, UInt32(0));
  EXPECT_EQ(log.calls.size(), 2u);  // notified even though nothing changed, once per registration

  // A listener that removes every listener while being called: the copy taken for this notify
  // still runs, later notifies reach nobody.
  struct Remover {
    AudioUnit au;
    int calls = 0;
    // Static so that it can be passed as a C function pointer; the object comes back through ref.
    static void proc(void* ref, AudioUnit, AudioUnitPropertyID id, AudioUnitScope, AudioUnitElement) {
      auto* self = static_cast<Remover*>(ref);
      ++self->calls;
      // Removal by procedure alone takes out both registrations of the log, whatever their user
      // data. The second call matches its user data as well and removes this listener itself.
      AudioUnitRemovePropertyListener(self->au, id, &ListenerLog::proc);
      AudioUnitRemovePropertyListenerWithUserData(self->au, id, &Remover::proc, self);
    }
  } remover{u};
  AudioUnitAddPropertyListener(u, kAudioUnitProperty_BypassEffect, &Remover::proc, &remover);
  log.calls.clear();
  u.set(kAudioUnitProperty_BypassEffect, UInt32(1));
  EXPECT_EQ(log.calls.size(), 2u);
  EXPECT_EQ(remover.calls, 1);
  // The counts stay at 2 and 1, so both removals took effect once the running notify was over.
  u.set(kAudioUnitProperty_BypassEffect, UInt32(0));
  EXPECT_EQ(log.calls.size(), 2u);
  EXPECT_EQ(remover.calls, 1);
}

// The host gets a bundle location and a class name to load the view with. Both are handed over
// with a reference and must be released by the caller.
TEST(CocoaUI, NamesTheBundleAndViewFactory) {
  Unit u(effectComponent());
  AudioUnitCocoaViewInfo info{};
  ASSERT_EQ(u.get(kAudioUnitProperty_CocoaUI, info), noErr);
  ASSERT_NE(info.mCocoaAUViewBundleLocation, nullptr);
  EXPECT_EQ(utf8(info.mCocoaAUViewClass[0]), "TestEffectViewFactory_vst3");
  CFRelease(info.mCocoaAUViewBundleLocation);
  CFRelease(info.mCocoaAUViewClass[0]);
}

}  // namespace
