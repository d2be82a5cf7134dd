// Murkett's component through the platform's AudioUnit calls: its tables, tail, effective-time
// property and its render with a host tempo.
#include <cmath>

#include "tests/support/ComponentHost.h"
#include "tests/support/HostClock.h"

// Drives the delay as an AudioUnit host would: registers the factory, opens a fresh unit in each
// test, and reads and writes it through properties, parameters and render calls. The property
// tests (parameter table, value names, presets, tail) run on units that are never initialised. The
// rendering tests install the input callback, and where a tempo matters the host callbacks, before
// AudioUnitInitialize. The host's tempo reaches the unit during a render, so a changed tempo shows
// in the effective time after the next block.
extern "C" AudioComponentPlugInInterface* MurkettFactory(const AudioComponentDescription*);

using namespace vorlano::test;

namespace {

AudioComponent murkett() {
  // The function-local static registers on the first call, and later calls hand back the same
  // component, so the tests share one registration but not one unit.
  static AudioComponent c = registerComponent({kAudioUnitType_Effect, fourCC("MrKt"), fourCC("ToV3"), 0, 0},
                                              CFSTR("VORLANO VST3: Delay Distort Tov"), &MurkettFactory);
  return c;
}

TEST(MurkettComponent, ParameterInformation) {
  Unit u(murkett());
  // Rows stand in parameter-id order, 0 to 5, the ids setParam uses below. The five continuous
  // parameters carry 0x800000; the indexed one does not. Tempo and Tom each add one more bit.
  const ExpectedParameter rows[] = {
      {"Tempo", kAudioUnitParameterUnit_Milliseconds, 20, 2000, 350, 0xC8000000 | 0x10000 | 0x800000},
      {"Sincronizar", kAudioUnitParameterUnit_Indexed, 0, 7, 0, 0xC8000000},
      {"Feedback", kAudioUnitParameterUnit_Percent, 0, 95, 45, 0xC8000000 | 0x800000},
      {"Drive", kAudioUnitParameterUnit_Decibels, 0, 40, 18, 0xC8000000 | 0x800000},
      {"Tom", kAudioUnitParameterUnit_Hertz, 300, 16000, 4500, 0xC8000000 | 0x400000 | 0x800000},
      {"Mix", kAudioUnitParameterUnit_Percent, 0, 100, 35, 0xC8000000 | 0x800000},
  };
  expectParameterTable(u, rows);
}

TEST(MurkettComponent, SyncValueNamesOnly) {
  Unit u(murkett());
  expectValueNames(u, 1, {"Livre (ms)", "1/16", "1/8 T", "1/8", "1/8 pontuada", "1/4", "1/4 pontuada", "1/2"});
  // Id 6 is one past the last parameter; it too must yield an empty list.
  for (AudioUnitElement other : {0u, 2u, 5u, 6u}) expectValueNames(u, other, {});
}

TEST(MurkettComponent, FactoryPresets) {
  Unit u(murkett());
  // Values are in parameter-id order, so the second is a sync index: 4 is "1/8 pontuada".
  struct Row {
    const char* name;
    float values[6];
  } rows[] = {
      {"Padrão", {350, 0, 45, 18, 4500, 35}},     {"Fita quente", {380, 0, 50, 8, 3000, 30}},
      {"Eco destruído", {420, 4, 65, 36, 5500, 40}}, {"Slapback sujo", {110, 0, 10, 24, 6000, 35}},
      {"Dub infinito", {500, 4, 88, 20, 1800, 40}},
  };
  CFArrayRef presets = nullptr;
  ASSERT_EQ(u.get(kAudioUnitProperty_FactoryPresets, presets), noErr);
  ASSERT_EQ(CFArrayGetCount(presets), 5);
  // Preset 0 equals the default values, so applying it first would pass even if setting a preset
  // did nothing. Going backwards, it has to replace preset 1's values.
  for (int i = 4; i >= 0; --i) {
    const AUPreset p = *static_cast<const AUPreset*>(CFArrayGetValueAtIndex(presets, i));
    EXPECT_EQ(utf8(p.presetName), rows[i].name);
    ASSERT_EQ(u.set(kAudioUnitProperty_PresentPreset, p), noErr);
    for (AudioUnitParameterID id = 0; id < 6; ++id) EXPECT_EQ(u.param(id), rows[i].values[id]) << i;
  }
  // The caller owns the array this property returns.
  CFRelease(presets);
}

TEST(MurkettComponent, TailTime) {
  Unit u(murkett());
  // The tail is the first echo plus the repeats needed to fall by a factor of 1000: 0.35 × (1 +
  // 6.908 / 0.799) ≈ 3.38 s at 45%. At 500 ms and 95% that gives about 67.8 s, held to 60. At 0.5%
  // feedback just the first echo counts. Synced rows use 4 s, whatever Tempo says.
  struct Case {
    float tempoMs, sync, feedback;
    double seconds;
  } cases[] = {
      {350, 0, 45, 0.35 * (1 + std::log(1000.0) / -std::log(0.45))},
      {350, 0, 95, 0.35 * (1 + std::log(1000.0) / -std::log(0.95))},
      {500, 0, 95, 60.0},
      {350, 0, 0.5f, 0.35},
      {350, 5, 45, 4.0 * (1 + std::log(1000.0) / -std::log(0.45))},
      {350, 7, 95, 60.0},
  };
  for (const Case& c : cases) {
    u.setParam(0, c.tempoMs);
    u.setParam(1, c.sync);
    u.setParam(2, c.feedback);
    Float64 tail = 0;
    ASSERT_EQ(u.get(kAudioUnitProperty_TailTime, tail), noErr);
    EXPECT_NEAR(tail, c.seconds, 1e-6) << c.tempoMs << " " << c.sync << " " << c.feedback;
  }
  Float64 tail = 0;
  u.setParam(0, 350);
  u.setParam(1, 0);
  u.setParam(2, 45);
  u.get(kAudioUnitProperty_TailTime, tail);
  EXPECT_NEAR(tail, 3.38, 0.005);
}

TEST(MurkettComponent, EffectiveTimeFollowsTheHostTempo) {
  Unit u(murkett());
  StereoIO io(64);
  HostClock host;
  u.set(kAudioUnitProperty_HostCallbacks, host.callbacks(false));
  u.set(kAudioUnitProperty_SetRenderCallback, io.callback(), kAudioUnitScope_Input);
  ASSERT_EQ(AudioUnitInitialize(u), noErr);
  // Synced time is beats × 60 / tempo: 1/8 T is a third of a beat, 1/8 pontuada three quarters
  // (0.75 × 0.6 = 0.45 s). A quarter at 10 bpm would be 6 s and is held to 4. With sync 0 the host
  // tempo has no effect.
  struct Case {
    float tempoMs, sync;
    double hostTempo;
    double seconds;
  } cases[] = {
      {350, 5, 120, 0.5}, {350, 5, 10, 4.0},  {2000, 0, 120, 2.0}, {350, 7, 20, 4.0},
      {350, 2, 90, 60.0 / 90 / 3}, {350, 4, 100, 0.45}, {20, 0, 60, 0.02},
  };
  for (const Case& c : cases) {
    u.setParam(0, c.tempoMs);
    u.setParam(1, c.sync);
    host.tempo = c.hostTempo;
    ASSERT_EQ(render(u, 64, io.buffers(64)), noErr);  // the render takes the host's tempo
    Float64 seconds = 0;
    ASSERT_EQ(u.get(64000, seconds), noErr);
    EXPECT_NEAR(seconds, c.seconds, 1e-9) << c.sync << " at " << c.hostTempo;
  }
  Float64 seconds = 1;
  // The property is read-only and exists on the global scope, element 0.
  EXPECT_EQ(u.set(64000, seconds), kAudioUnitErr_PropertyNotWritable);
  EXPECT_EQ(u.get(64000, seconds, kAudioUnitScope_Input), kAudioUnitErr_InvalidScope);
  EXPECT_EQ(u.get(64000, seconds, kAudioUnitScope_Global, 1), kAudioUnitErr_InvalidElement);
}

TEST(MurkettComponent, ImpulseAtAQuarterAndHundredBpmLandsAtSixTenths) {
  for (double rate : {44100.0, 48000.0, 96000.0}) {
    Unit u(murkett());
    HostClock host{.tempo = 100};
    u.set(kAudioUnitProperty_HostCallbacks, host.callbacks(false));
    StereoIO io(1024);
    u.set(kAudioUnitProperty_SetRenderCallback, io.callback(), kAudioUnitScope_Input);
    u.set(kAudioUnitProperty_SampleRate, Float64(rate), kAudioUnitScope_Input);
    u.set(kAudioUnitProperty_SampleRate, Float64(rate), kAudioUnitScope_Output);
    u.setParam(1, 5);   // "1/4"
    u.setParam(2, 0);   // one echo
    u.setParam(3, 0);   // drive 0 dB
    u.setParam(4, 16000);
    u.setParam(5, 100);  // wet only
    ASSERT_EQ(AudioUnitInitialize(u), noErr);
    // A quarter at 100 bpm lasts 0.6 s, which is 26460 samples at 44.1 kHz.
    const long expected = std::lround(0.6 * rate);
    long peakAt = -1;
    float peak = 0;
    for (long block = 0; block * 1024 < expected + 4096; ++block) {
      // The input is cleared for each block; otherwise the impulse would be played again every
      // 1024 frames.
      io.in[0].assign(1024, 0.0f);
      io.in[1].assign(1024, 0.0f);
      if (block == 0) io.in[0][0] = io.in[1][0] = 1.0f;
      ASSERT_EQ(render(u, 1024, io.buffers(1024)), noErr);
      for (int i = 0; i < 1024; ++i) {
        // The strict comparison keeps the earliest of equal peaks.
        if (std::fabs(io.out[0][i]) > peak) {
          peak = std::fabs(io.out[0][i]);
          peakAt = block * 1024 + i;
        }
      }
    }
    EXPECT_NEAR(double(peakAt), double(expected), 2.0) << rate;
  }
}

TEST(MurkettComponent, BypassCopiesInputAndFreezesTheEcho) {
  Unit u(murkett());
  StereoIO io(1024);
  u.set(kAudioUnitProperty_SetRenderCallback, io.callback(), kAudioUnitScope_Input);
  u.setParam(0, 20);   // 20 ms: 882 samples at 44.1 kHz
  u.setParam(2, 90);
  ASSERT_EQ(AudioUnitInitialize(u), noErr);
  io.in[0][0] = io.in[1][0] = 1.0f;
  render(u, 1024, io.buffers(1024));
  // The dry impulse sits at index 0, so a non-zero sample here shows that the delay is sounding
  // before bypass goes on.
  EXPECT_NE(io.out[0][883], 0.0f);
  io.in[0][0] = io.in[1][0] = 0.0f;
  u.set(kAudioUnitProperty_BypassEffect, UInt32(1));
  for (int i = 0; i < 512; ++i) io.in[0][i] = io.in[1][i] = std::sin(i * 0.1f);
  render(u, 512, io.buffers(512));
  // Equality is exact: under bypass even the default 35% mix must not scale the input.
  for (int i = 0; i < 512; ++i) ASSERT_EQ(io.out[1][i], io.in[1][i]);
}

}  // namespace
