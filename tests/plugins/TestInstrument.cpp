// A small instrument used to exercise the instrument framing and the VST 3 layer. Its "voice" is a
// DC level: a note-on sets the left channel to note / 128 (the right to its negative) until a
// note-off, so a test can read from the output which event was applied at which frame. The last
// bend, controller, internal command, tempo and transport state are reported by property 64000.
// For tests that can reach the instrument only as a host does (through the VST 3 layer), controller
// 14 switches the output to a probe of what the framing and the host callbacks reported (see
// `Probe`); value 0 switches back to the level.
#include <cstring>

#include "framework/component/Component.h"
#include "tests/plugins/TestObservations.h"

namespace {

using vorlano::Mode;
using vorlano::ParamDef;
using vorlano::Plugin;
using vorlano::PresetDef;
using vorlano::QueuedEvent;

struct LevelEngine {
  const int16_t* pcm = nullptr;
  double sampleRate = 0;
  float level = 0;
  int note = -1;
};

using testplugins::Observed;

// What the output carries while controller 14 holds one of these values (left, right per frame).
enum Probe : int {
  kProbeOff = 0,
  kProbeTiming = 1,   // frame index inside the render call, host timeline sample of that frame
  kProbeTempo = 2,    // beat and tempo the host callback reported at the start of the call
  kProbeMidi = 3,     // last bend in semitones, last controller * 128 + its value
  kProbePlaying = 4,  // playing state at the start of the call, note level
};
constexpr int kProbeController = 14;

struct ProbeState {
  int probe = kProbeOff;
  UInt32 frameInRender = 0;
  bool asked = false;
  double renderStartSample = 0;
  double renderBeat = 0;
  double renderTempo = 0;
};

struct TestInstrument {
  static constexpr Mode kMode = Mode::Instrument;
  static constexpr vorlano::HookList kHooks{"kInternalStatus", "customShape", "customGet"};
  static constexpr int N = 2;
  using Engine = LevelEngine;
  struct Own {
    Observed seen{};
    ProbeState probe{};
  };
  static constexpr vorlano::ProductNames kProduct{"TestInstrument"};
  static constexpr bool kRowFlags = false;
  static constexpr unsigned long kMinSampleBytes = 4096;
  static constexpr double kBendRange = 6.0;
  static constexpr bool kAsksTransport = true;
  static constexpr UInt8 kInternalStatus = 0xF5;

  static inline const ParamDef kParams[N] = {
      {CFSTR("Volume"),   kAudioUnitParameterUnit_Percent,           0, 100, 80, 0},
      {CFSTR("Transpor"), kAudioUnitParameterUnit_RelativeSemiTones, -12, 12, 0, 0},
  };
  static inline const PresetDef<N> kPresets[] = {
      {{0, CFSTR("Teste")}, {80, 0}},
      {{1, CFSTR("Grave")}, {60, -12}},
  };

  static bool highResolution(AudioUnitParameterID id) {
    const auto unit = kParams[id].unit;
    return unit == kAudioUnitParameterUnit_Percent || unit == kAudioUnitParameterUnit_Decibels;
  }
  static double tailSeconds(Plugin<TestInstrument>&) { return 0.5; }

  static void prepare(Plugin<TestInstrument>& p, const int16_t* pcm) {
    p.dsp.pcm = pcm;
    p.dsp.sampleRate = p.outFormat.mSampleRate;
    p.own.seen.firstSample = pcm[0];
  }
  static void reset(Plugin<TestInstrument>& p) {
    p.dsp.level = 0;
    p.dsp.note = -1;
    p.own.seen.resets += 1;
  }
  static void beginRender(Plugin<TestInstrument>& p, double tempo, bool playing) {
    p.own.seen.tempo = tempo;
    p.own.seen.playing = playing ? 1 : 0;
    p.own.probe.frameInRender = 0;
    p.own.probe.asked = false;
  }
  // What the host callbacks say at the start of this render call (asked once, and only while a
  // probe is on, since the probe may be switched on by the call's first event).
  static void askHostForProbe(Plugin<TestInstrument>& p) {
    ProbeState& probe = p.own.probe;
    if (probe.asked) return;
    probe.asked = true;
    const HostCallbackInfo& host = p.hostCallbacks;
    Float64 beat = 0, hostTempo = 0, sample = 0, cycleStart = 0, cycleEnd = 0;
    Boolean isPlaying = false, changed = false, cycling = false;
    if (host.beatAndTempoProc != nullptr) host.beatAndTempoProc(host.hostUserData, &beat, &hostTempo);
    if (host.transportStateProc != nullptr) {
      host.transportStateProc(host.hostUserData, &isPlaying, &changed, &sample, &cycling, &cycleStart,
                              &cycleEnd);
    }
    probe.renderBeat = beat;
    probe.renderTempo = hostTempo;
    probe.renderStartSample = sample;
  }
  static void renderFrames(Plugin<TestInstrument>& p, float* left, float* right, UInt32 frames) {
    ProbeState& probe = p.own.probe;
    if (probe.probe != kProbeOff) askHostForProbe(p);
    for (UInt32 i = 0; i < frames; ++i) {
      switch (probe.probe) {
        case kProbeTiming:
          left[i] = float(probe.frameInRender + i);
          right[i] = float(probe.renderStartSample + probe.frameInRender + i);
          break;
        case kProbeTempo:
          left[i] = float(probe.renderBeat);
          right[i] = float(probe.renderTempo);
          break;
        case kProbeMidi:
          left[i] = float(p.own.seen.bend);
          right[i] = float(p.own.seen.lastController * 128 + p.own.seen.lastControllerValue);
          break;
        case kProbePlaying:
          left[i] = float(p.own.seen.playing);
          right[i] = p.dsp.level;
          break;
        default:
          left[i] = p.dsp.level;
          right[i] = -p.dsp.level;
      }
    }
    probe.frameInRender += frames;
  }
  static void noteOn(Plugin<TestInstrument>& p, int note, int) {
    p.dsp.note = note;
    p.dsp.level = float(note) / 128.0f;
  }
  static void noteOff(Plugin<TestInstrument>& p, int note) {
    if (note == p.dsp.note) {
      p.dsp.level = 0;
      p.dsp.note = -1;
    }
  }
  static void controlChange(Plugin<TestInstrument>& p, int controller, int value) {
    p.own.seen.lastController = controller;
    p.own.seen.lastControllerValue = value;
    if (controller == kProbeController) p.own.probe.probe = value;
    if (controller == 120 || controller == 123) {
      p.dsp.level = 0;
      p.dsp.note = -1;
    }
  }
  static void pitchBend(Plugin<TestInstrument>& p, double semitones) { p.own.seen.bend = semitones; }
  static void internalEvent(Plugin<TestInstrument>& p, const QueuedEvent&) {
    p.own.seen.internalCommands += 1;
  }

  static constexpr AudioUnitPropertyID kPropObserved = 64000;
  static OSStatus customShape(Plugin<TestInstrument>&, AudioUnitPropertyID id, AudioUnitScope scope,
                              AudioUnitElement element, vorlano::PropertyShape& shape) {
    if (id != kPropObserved) return vorlano::kNotCustom;
    return vorlano::globalShape(scope, element, sizeof(Observed), false, shape);
  }
  static OSStatus customGet(Plugin<TestInstrument>& p, AudioUnitPropertyID id, AudioUnitScope,
                            AudioUnitElement, void* out) {
    if (id != kPropObserved) return vorlano::kNotCustom;
    std::memcpy(out, &p.own.seen, sizeof p.own.seen);
    return noErr;
  }
};

}  // namespace

VORLANO_EXPORT_COMPONENT_FACTORY(TestInstrumentFactory, TestInstrument)
