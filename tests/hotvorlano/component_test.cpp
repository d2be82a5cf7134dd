// HotVorlano's component through the platform's AudioUnit calls: its tables, flags, value names,
// presets and properties, the meters property, and its render with bypass, host tempo and beat.
#include <cmath>
#include <cstring>

#include "tests/support/ComponentHost.h"
#include "tests/support/HostClock.h"

// Opens units from one registered component and checks what a host sees of them through
// properties, parameters and renders. The tests of tables and presets use a bare Unit. Those that
// need sound use Played, which sets callbacks and sample rates, initialises the unit, then feeds
// it a source block by block and moves the host's clock on after each render. The expected signal
// is recomputed from the same source function, so output can be compared sample by sample with its
// delayed input.
extern "C" AudioComponentPlugInInterface* HotVorlanoFactory(const AudioComponentDescription*);

using namespace vorlano::test;

namespace {

// AudioUnit property IDs below 64000 are reserved for Apple, so this is the first one a plug-in
// may define itself.
constexpr AudioUnitPropertyID kPropEstado = 64000;

// Filled straight from the property's data, so field order and types must agree with what the unit
// writes: four 4-byte floats, the 16 bytes MetersProperty expects.
struct Meters {
  float peak, open, phase, blocks;
};

// The static local registers the component on the first call only; later calls return the same
// handle.
AudioComponent hotVorlano() {
  static AudioComponent c = registerComponent({kAudioUnitType_Effect, fourCC("HotV"), fourCC("ToV3"), 0, 0},
                                              CFSTR("VORLANO VST3: Hot Vorlano"), &HotVorlanoFactory);
  return c;
}

// One initialised unit fed from a signal in blocks, as a host renders it.
struct Played {
  Unit u{hotVorlano()};
  StereoIO io{1024};
  HostClock host;  // its beat advances with what was rendered
  // Callbacks and rates go in before AudioUnitInitialize, so the unit starts with its final
  // format. The rate is set on both scopes to keep input and output equal. With withHost false the
  // unit gets no host callbacks.
  explicit Played(double rate = 44100, bool withHost = true) {
    if (withHost) u.set(kAudioUnitProperty_HostCallbacks, host.callbacks(false));
    u.set(kAudioUnitProperty_SetRenderCallback, io.callback(), kAudioUnitScope_Input);
    u.set(kAudioUnitProperty_SampleRate, Float64(rate), kAudioUnitScope_Input);
    u.set(kAudioUnitProperty_SampleRate, Float64(rate), kAudioUnitScope_Output);
    // EXPECT rather than ASSERT: GoogleTest's fatal assertions return from the function, which a
    // constructor does not allow.
    EXPECT_EQ(AudioUnitInitialize(u), noErr);
  }
  // Renders `frames` frames of `source(channel, frame)` in blocks of `block`; `before(start)` runs
  // ahead of each block. Returns the left output.
  template <class Source, class Before>
  std::vector<float> play(int frames, int block, Source source, Before before) {
    std::vector<float> left(static_cast<size_t>(frames));
    // Read back from the unit, so the host's beat advances at the rate the unit holds, whatever
    // the constructor was given.
    const double rate = [&] {
      Float64 r = 0;
      u.get(kAudioUnitProperty_SampleRate, r, kAudioUnitScope_Output);
      return r;
    }();
    for (int start = 0; start < frames; start += block) {
      // Runs before the input is filled and rendered, so a property set here applies from frame
      // `start` on.
      before(start);
      // The last block may be shorter: 15264 frames in blocks of 256 give 59 full blocks and one
      // of 160.
      const int n = std::min(block, frames - start);
      for (int c = 0; c < 2; ++c) {
        // The source gets the absolute frame, not the position in the block, so the signal runs on
        // unbroken across block borders.
        for (int i = 0; i < n; ++i) io.in[c][size_t(i)] = source(c, start + i);
      }
      EXPECT_EQ(render(u, UInt32(n), io.buffers(UInt32(n))), noErr);
      // Copied at once, because the next render reuses the same output buffers.
      std::copy_n(io.out[0].begin(), n, left.begin() + start);
      // Advanced only after the render, so during a block the host reports the beat of its first
      // frame.
      host.advance(n, rate);
    }
    return left;
  }
  Meters meters() const {
    Meters m{};
    EXPECT_EQ(u.get(kPropEstado, m), noErr);
    return m;
  }
};

// A hash of channel and frame instead of a running generator: a test can ask for any sample again,
// in any order, and get the same value. The top 24 bits divided by 2^23, less 1, give -1 up to
// just below 1, exactly representable in a float. Frame 0 of channel 0 hashes to 0 and so gives
// -1.
float noiseAt(int channel, int i) {
  uint32_t x = uint32_t(i) * 2654435761u + uint32_t(channel) * 40503u;
  x ^= x >> 13;
  x *= 0x5bd1e995u;
  x ^= x >> 15;
  return float(x >> 8) / 8388608.0f - 1.0f;
}

TEST(HotVorlanoComponent, ParameterInformation) {
  Unit u(hotVorlano());
  // Every row carries `base`; `hi` goes to the rows that are not indexed, and `log` to Soltura and
  // Velocidade alone.
  const UInt32 base = 0xC8000000, hi = 0x800000, log = 0x400000;
  // A row's position is its parameter's ID, which the other tests use as a bare number: 3 is
  // Picote, 9 Ampli, 13 Mix.
  const ExpectedParameter rows[] = {
      {"HOT", kAudioUnitParameterUnit_Percent, 0, 100, 0, base | hi},
      {"Gate", kAudioUnitParameterUnit_Decibels, -80, 0, -55, base | hi},
      {"Soltura", kAudioUnitParameterUnit_Milliseconds, 5, 1000, 90, base | hi | log},
      {"Picote", kAudioUnitParameterUnit_Indexed, 0, 6, 0, base},
      {"Drive", kAudioUnitParameterUnit_Percent, 0, 100, 45, base | hi},
      {"Distorção", kAudioUnitParameterUnit_Indexed, 0, 3, 0, base},
      {"Flanger", kAudioUnitParameterUnit_Percent, 0, 100, 35, base | hi},
      {"Velocidade", kAudioUnitParameterUnit_Hertz, 0.05f, 10, 0.3f, base | hi | log},
      {"Redemoinho", kAudioUnitParameterUnit_Percent, -95, 95, 45, base | hi},
      {"Ampli", kAudioUnitParameterUnit_Indexed, 0, 4, 2, base},
      {"Grave", kAudioUnitParameterUnit_Decibels, -15, 15, 0, base | hi},
      {"Médio", kAudioUnitParameterUnit_Decibels, -15, 15, 0, base | hi},
      {"Agudo", kAudioUnitParameterUnit_Decibels, -15, 15, 0, base | hi},
      {"Mix", kAudioUnitParameterUnit_Percent, 0, 100, 100, base | hi},
      {"Volume", kAudioUnitParameterUnit_Decibels, -24, 12, 0, base | hi},
  };
  UInt32 size = 0;
  ASSERT_EQ(AudioUnitGetPropertyInfo(u, kAudioUnitProperty_ParameterList, kAudioUnitScope_Global, 0, &size, nullptr), noErr);
  // Fifteen parameter IDs of 4 bytes each.
  EXPECT_EQ(size, 60u);
  expectParameterTable(u, rows);
}

TEST(HotVorlanoComponent, ValueNamesOfTheListParameters) {
  Unit u(hotVorlano());
  // Each list has one name per step of its parameter's range: Picote runs from 0 to 6 and has
  // seven.
  const struct {
    AudioUnitElement id;
    std::vector<std::string> names;
  } lists[] = {
      {3, {"Desligado", "1/4", "1/8", "1/8 T", "1/16", "1/16 T", "1/32"}},
      {5, {"Válvula", "Fuzz", "Dobra", "Robô"}},
      {9, {"Desligado", "Limpo", "Crunch", "Pesado", "Radinho"}},
  };
  for (const auto& l : lists) expectValueNames(u, l.id, l.names);
  UInt32 size = 0;
  // Parameter 4, Drive, is a plain percentage without names, so the property does not exist for
  // it.
  EXPECT_EQ(AudioUnitGetPropertyInfo(u, kAudioUnitProperty_ParameterValueStrings, kAudioUnitScope_Global, 4, &size, nullptr),
            kAudioUnitErr_InvalidProperty);
  // Parameter 9 does have names, but only in the global scope; here the scope is what gets
  // refused.
  EXPECT_EQ(AudioUnitGetPropertyInfo(u, kAudioUnitProperty_ParameterValueStrings, kAudioUnitScope_Input, 9, &size, nullptr),
            kAudioUnitErr_InvalidScope);
}

TEST(HotVorlanoComponent, FactoryPresets) {
  Unit u(hotVorlano());
  // Values stand in parameter ID order, and row 0 repeats the defaults of the parameter table.
  const struct {
    const char* name;
    float values[15];
  } rows[9] = {
      {"Padrão", {0, -55, 90, 0, 45, 0, 35, 0.3f, 45, 2, 0, 0, 0, 100, 0}},
      {"Brasa mansa", {0, -65, 200, 0, 20, 0, 25, 0.15f, 20, 1, 2, 0, 1, 100, 0}},
      {"Pimenta malagueta", {35, -50, 60, 0, 70, 1, 30, 0.5f, 55, 3, 3, -3, 2, 100, 0}},
      {"Jato em chamas", {20, -60, 250, 0, 55, 0, 90, 0.12f, 85, 2, 0, 2, 3, 100, -2.5f}},
      {"Metralhadora", {15, -50, 40, 4, 75, 0, 20, 0.4f, 40, 3, 4, -4, 2, 100, 0}},
      {"Radinho do inferno", {40, -45, 50, 0, 60, 1, 45, 1.2f, -60, 4, 0, 4, 0, 100, 0}},
      {"Origami", {10, -55, 120, 0, 60, 2, 50, 0.2f, -70, 1, 2, 0, -2, 100, 0}},
      {"Robô com febre", {30, -50, 70, 5, 65, 3, 60, 2.5f, 70, 0, 3, 0, 0, 100, 0}},
      {"Vulcão", {100, -45, 300, 0, 85, 1, 80, 0.25f, 80, 3, 4, 0, 0, 100, -2}},
  };
  CFArrayRef presets = nullptr;
  ASSERT_EQ(u.get(kAudioUnitProperty_FactoryPresets, presets), noErr);
  ASSERT_EQ(CFArrayGetCount(presets), 9);
  // Counts down so that the defaults load last, over another preset's values. Loaded first into a
  // fresh unit, preset 0 would pass even if it set nothing.
  for (int i = 8; i >= 0; --i) {
    const AUPreset p = *static_cast<const AUPreset*>(CFArrayGetValueAtIndex(presets, i));
    EXPECT_EQ(p.presetNumber, i);
    EXPECT_EQ(utf8(p.presetName), rows[i].name);
    ASSERT_EQ(u.set(kAudioUnitProperty_PresentPreset, p), noErr);
    for (AudioUnitParameterID id = 0; id < 15; ++id) EXPECT_EQ(u.param(id), rows[i].values[id]) << i << " " << id;
  }
  // The caller owns the array this property returns. It is released after the loop, which still
  // reads presets and names out of it.
  CFRelease(presets);
  // Chosen by number alone, with a null name. The unit stands on the defaults here, with Picote 0
  // and Ampli 2, so both values below must change.
  AUPreset metralhadora{4, nullptr};
  ASSERT_EQ(u.set(kAudioUnitProperty_PresentPreset, metralhadora), noErr);
  EXPECT_EQ(u.param(3), 4.0f);  // "1/16"
  EXPECT_EQ(u.param(9), 3.0f);  // "Pesado"
  // One past the last preset, 8.
  AUPreset beyond{9, nullptr};
  EXPECT_EQ(u.set(kAudioUnitProperty_PresentPreset, beyond), kAudioUnitErr_InvalidPropertyValue);
}

TEST(HotVorlanoComponent, LatencyTailAndChannels) {
  // The delay is fixed in samples, so its seconds shrink as the rate grows: 64 / 44100 is about
  // 1.45 ms, 64 / 192000 about 0.33 ms.
  for (double rate : {44100.0, 48000.0, 96000.0, 192000.0}) {
    Unit u(hotVorlano());
    u.set(kAudioUnitProperty_SampleRate, Float64(rate), kAudioUnitScope_Output);
    Float64 latency = 0;
    ASSERT_EQ(u.get(kAudioUnitProperty_Latency, latency), noErr);
    EXPECT_DOUBLE_EQ(latency, 64 / rate);
    // A host turns the seconds back into samples; rounding must land on 64 at each rate.
    EXPECT_EQ(std::lround(latency * rate), 64);
  }
  Unit u(hotVorlano());
  u.set(kAudioUnitProperty_SampleRate, Float64(48000), kAudioUnitScope_Output);
  Float64 latency = 0, tail = 0;
  u.get(kAudioUnitProperty_Latency, latency);
  EXPECT_NEAR(latency, 0.0013333, 1e-7);
  ASSERT_EQ(u.get(kAudioUnitProperty_TailTime, tail), noErr);
  EXPECT_EQ(tail, 1.5);
  AUChannelInfo infos[2] = {};
  ASSERT_EQ(u.get(kAudioUnitProperty_SupportedNumChannels, infos), noErr);
  EXPECT_EQ(infos[0].inChannels, 1);
  EXPECT_EQ(infos[0].outChannels, 1);
  EXPECT_EQ(infos[1].inChannels, 2);
  EXPECT_EQ(infos[1].outChannels, 2);
  // A mono input with a stereo output is refused.
  AudioStreamBasicDescription mono{};
  u.get(kAudioUnitProperty_StreamFormat, mono, kAudioUnitScope_Input);
  mono.mChannelsPerFrame = 1;
  // The mono format itself is accepted, since 1 in and 1 out is a supported pair. Only
  // initialising, with both scopes settled, meets the 1-to-2 mismatch.
  ASSERT_EQ(u.set(kAudioUnitProperty_StreamFormat, mono, kAudioUnitScope_Input), noErr);
  EXPECT_EQ(AudioUnitInitialize(u), kAudioUnitErr_FormatNotSupported);
}

TEST(HotVorlanoComponent, MetersProperty) {
  Played p;
  UInt32 size = 0;
  Boolean writable = true;
  ASSERT_EQ(AudioUnitGetPropertyInfo(p.u, kPropEstado, kAudioUnitScope_Global, 0, &size, &writable), noErr);
  EXPECT_EQ(size, 16u);
  EXPECT_FALSE(writable);
  Meters m = p.meters();
  // Before any render the gate already reads as open, and no block has been counted.
  EXPECT_EQ(m.open, 1.0f);
  EXPECT_EQ(m.blocks, 0.0f);
  char small[12];
  size = sizeof small;
  // A buffer of 12 bytes is refused outright instead of being filled with the first three floats.
  EXPECT_EQ(AudioUnitGetProperty(p.u, kPropEstado, kAudioUnitScope_Global, 0, small, &size), kAudioUnitErr_InvalidPropertyValue);
  size = 0;
  // A null buffer asks for the size only, and the call writes it back over the 0 passed in.
  EXPECT_EQ(AudioUnitGetProperty(p.u, kPropEstado, kAudioUnitScope_Global, 0, nullptr, &size), noErr);
  EXPECT_EQ(size, 16u);
  EXPECT_EQ(p.u.set(kPropEstado, m), kAudioUnitErr_PropertyNotWritable);
  EXPECT_EQ(p.u.get(kPropEstado, m, kAudioUnitScope_Input), kAudioUnitErr_InvalidScope);
  EXPECT_EQ(p.u.get(kPropEstado, m, kAudioUnitScope_Output), kAudioUnitErr_InvalidScope);

  // Published by every successful render, 0 frames and bypass included; not by a failed one.
  p.play(4410, 441, [](int c, int i) { return 0.5f * noiseAt(c, i); }, [](int) {});
  m = p.meters();
  // 4410 frames in blocks of 441 are ten renders.
  EXPECT_EQ(m.blocks, 10.0f);
  EXPECT_GT(m.peak, 0.05f);
  EXPECT_NEAR(m.phase, 0.3 * 0.1, 1e-5);  // "Velocidade" 0.3 Hz for 0.1 s
  ASSERT_EQ(render(p.u, 0, p.io.buffers(0)), noErr);
  EXPECT_EQ(p.meters().blocks, 11.0f);
  // Over the unit's limit of frames per render, so the call fails and the counter stays at 11.
  EXPECT_EQ(render(p.u, 1157, p.io.buffers(1157)), kAudioUnitErr_TooManyFramesToProcess);
  EXPECT_EQ(p.meters().blocks, 11.0f);
  p.u.set(kAudioUnitProperty_BypassEffect, UInt32(1));
  ASSERT_EQ(render(p.u, 64, p.io.buffers(64)), noErr);
  EXPECT_EQ(p.meters().blocks, 12.0f);
  // Reset restarts the sweep but keeps the counter.
  AudioUnitReset(p.u, kAudioUnitScope_Global, 0);
  ASSERT_EQ(render(p.u, 441, p.io.buffers(441)), noErr);
  m = p.meters();
  // One render of 441 frames is 0.01 s, so the phase is 0.003 instead of continuing from 0.03.
  // Bypass is still on from above, so the sweep moves while bypassed.
  EXPECT_NEAR(m.phase, 0.3 * 0.01, 1e-6);
  EXPECT_EQ(m.blocks, 13.0f);
}

// Bypass outputs the input 64 samples late, and switching it off and on neither drops nor repeats
// a sample of that delayed dry signal: with Mix 0 the output is one unbroken delayed copy.
TEST(HotVorlanoComponent, BypassKeepsTheDelayedDryPathUnbroken) {
  Played p;
  p.u.setParam(13, 0);  // Mix
  const int frames = 441 * 20;
  const std::vector<float> left = p.play(frames, 441, noiseAt, [&](int start) {
    // Blocks 1, 4, 7 and so on are bypassed, so the run crosses both kinds of switch several
    // times.
    p.u.set(kAudioUnitProperty_BypassEffect, UInt32((start / 441) % 3 == 1 ? 1 : 0));
  });
  // Compared for exact equality: the dry path may not scale or round. The first 64 samples come
  // from the still empty delay. ASSERT stops at the first wrong sample.
  for (int i = 0; i < frames; ++i) ASSERT_EQ(left[size_t(i)], i < 64 ? 0.0f : noiseAt(0, i - 64)) << i;
}

// The chopper's edge at 64 samples plus half a step after the host's beat grid, at the host's
// tempo while it reports one, and at the last good tempo when it stops (tempo 1 or an error).
TEST(HotVorlanoComponent, ChopperFollowsTheHostTempoAndBeat) {
  // Tempo 1 and the failing call both expect 120; the 90 that comes with status -1 must not be
  // used.
  struct Case {
    double tempo;
    OSStatus status;
    double expectedTempo;
  } cases[] = {{90, noErr, 90}, {140, noErr, 140}, {1, noErr, 120}, {90, -1, 120}};
  // Each case gets a new unit and clock, so no tempo or beat carries over from the one before.
  for (const Case& c : cases) {
    Played p;
    p.host.tempo = c.tempo;
    p.host.tempoStatus = c.status;
    // Pairs of parameter ID and value. With the other stages off, the constant input passes at 0.5
    // and any change in level is the chopper's.
    const float clean[][2] = {{1, -80}, {3, 1}, {4, 0}, {6, 0}, {9, 0}};  // Gate off, "1/4", no drive, flanger, amp
    for (const auto& v : clean) p.u.setParam(AudioUnitParameterID(v[0]), v[1]);
    // At "1/4" a step is one beat, open for its first half. At 90 BPM a beat is 29400 samples, so
    // the edge is at 64 + 14700 = 14764; at 120 BPM it is at 11089.
    const int edge = 64 + int(std::lround(44100 * 60 / c.expectedTempo / 2));
    const std::vector<float> left = p.play(edge + 500, 256, [](int, int) { return 0.5f; }, [](int) {});
    EXPECT_NEAR(left[size_t(edge - 1)], 0.5f, 1e-5f) << c.tempo;
    // The fall begins on this very sample: with 1.5 ms, or 66 samples, as time constant, one step
    // already brings 0.5 to about 0.4925.
    EXPECT_LT(left[size_t(edge)], 0.4975f) << c.tempo;
    EXPECT_LT(left[size_t(edge + 450)], 0.001f) << c.tempo;  // seven time constants of 1.5 ms
  }
}

}  // namespace
