// Tinela's in-process component: the framework's instrument component with the Kalimba engine and
// the arpeggiator beside it, fourteen parameters, eight presets, the names of the arpeggiator's
// orders and rhythms, the tine levels (64000) and the latch mask with its toggle command (64001),
// and a render that follows the host's beat and transport and slices every block at the
// arpeggiator's steps as well as at the queued MIDI events.
#include <cstring>
#include <span>

#include "framework/component/Component.h"
#include "plugins/tinela/TinelaProduct.h"
#include "plugins/tinela/Arp.h"
#include "plugins/tinela/Kalimba.h"
#include "plugins/tinela/TinelaTables.h"

namespace tinela {

namespace {

using vorlano::Plugin;

// The record's own members after the engine. The settings are those of the render block in
// progress (built once per block, render thread only).
struct TinelaOwn {
  Arp arp;
  std::atomic<uint32_t> latched{0};
  KalimbaSettings sound;
  ArpSettings arpeggio;
};

struct Tinela {
  static constexpr vorlano::Mode kMode = vorlano::Mode::Instrument;
  static constexpr vorlano::HookList kHooks{"kInternalStatus", "valueNames", "beginRenderAtPosition", "customShape", "customGet", "customSet", "customSetNotifies"};
  static constexpr int N = tinela::kParamCount;
  using Engine = Kalimba;
  using Own = TinelaOwn;
  static constexpr const auto& kProduct = tinela::kProduct;
  static constexpr bool kRowFlags = false;
  static constexpr const vorlano::ParamDef (&kParams)[N] = tinela::kParams;
  static constexpr const vorlano::PresetDef<N> (&kPresets)[8] = tinela::kPresets;
  static constexpr unsigned long kMinSampleBytes = tinela::kMinSampleBytes;
  static constexpr double kBendRange = 2.0;
  static constexpr bool kAsksTransport = true;
  static constexpr UInt8 kInternalStatus = tinela::kToggleStatus;

  using P = Plugin<Tinela>;

  static bool highResolution(AudioUnitParameterID id) {
    return id <= tinela::kVolume || id == tinela::kSwing;
  }

  static std::span<const CFStringRef> valueNames(AudioUnitParameterID id) {
    if (id == tinela::kModo) return tinela::kModos;
    if (id == tinela::kRitmo) return tinela::kRitmos;
    return {};
  }

  static double tailSeconds(P& p) { return tinela::tailSeconds(p.params[tinela::kTamanho].load()); }

  static void prepare(P& p, const int16_t* pcm) { p.dsp.prepare(p.outFormat.mSampleRate, pcm); }

  static void reset(P& p) {
    p.dsp.reset();
    p.own.arp.hostReset();
  }

  // Bit t: tine t's root note is among the arpeggiator's keys (none while it is off).
  static uint32_t latchedTines(const TinelaOwn& own) {
    if (!own.arpeggio.on) return 0;
    uint32_t mask = 0;
    for (int t = 0; t < tinela::kTines; ++t) {
      if (own.arp.holds(tinela::kZonas[t].root)) mask |= 1u << t;
    }
    return mask;
  }

  static void publishLatched(P& p) { p.own.latched.store(latchedTines(p.own), std::memory_order_relaxed); }

  static void beginRenderAtPosition(P& p, vorlano::HostPosition at) {
    float values[N];
    for (int i = 0; i < N; ++i) values[i] = p.params[i].load();
    p.own.sound = makeKalimbaSettings(values);
    p.own.arpeggio = makeArpSettings(values + tinela::kArpejo);
    p.own.arp.begin(p.dsp, at.beat, at.tempo, at.playing, p.outFormat.mSampleRate, p.own.arpeggio);
    publishLatched(p);
  }

  // Renders up to the next event (or the block's end), slicing at every arpeggiator step; the
  // last call of a block leaves the latch mask as the block ends.
  static void renderFrames(P& p, float* left, float* right, UInt32 frames) {
    p.own.arp.play(p.dsp, int(frames), p.own.arpeggio, [&](int offset, int count) {
      float* outs[2] = {left + offset, right + offset};
      p.dsp.process(outs, count, p.own.sound);
    });
    publishLatched(p);
  }

  static void noteOn(P& p, int note, int velocity) { p.own.arp.press(p.dsp, note, velocity, p.own.arpeggio); }
  static void noteOff(P& p, int note) { p.own.arp.lift(p.dsp, note, p.own.arpeggio); }

  static void controlChange(P& p, int controller, int value) {
    switch (controller) {
      case 64: p.dsp.setPedal(value >= 64); break;
      case 120:
        p.own.arp.clear(p.dsp);
        p.dsp.allSoundOff();
        break;
      case 121: p.dsp.resetControllers(); break;
      case 123:
        p.own.arp.clear(p.dsp);
        p.dsp.allNotesOff();
        break;
      default: break;  // the modulation wheel and the rest mean nothing to a kalimba
    }
  }

  static void pitchBend(P& p, double semitones) { p.dsp.bend = semitones; }

  static void internalEvent(P& p, const vorlano::QueuedEvent& e) {
    p.own.arp.toggle(p.dsp, e.data1, e.data2, p.own.arpeggio);
  }

  // ---- custom properties ---------------------------------------------------------------------

  static OSStatus customShape(P&, AudioUnitPropertyID id, AudioUnitScope scope,
                              AudioUnitElement element, vorlano::PropertyShape& shape) {
    switch (id) {
      case tinela::kPropEstado: return vorlano::globalShape(scope, element, tinela::kEstadoBytes, false, shape);
      case tinela::kPropLatched: return vorlano::globalShape(scope, element, 4, true, shape);
      default: return vorlano::kNotCustom;
    }
  }

  static OSStatus customGet(P& p, AudioUnitPropertyID id, AudioUnitScope, AudioUnitElement, void* out) {
    switch (id) {
      case tinela::kPropEstado: {
        float levels[tinela::kTines];
        for (int t = 0; t < tinela::kTines; ++t) levels[t] = p.dsp.level[t].load(std::memory_order_relaxed);
        std::memcpy(out, levels, sizeof levels);
        return noErr;
      }
      case tinela::kPropLatched: {
        const uint32_t mask = p.own.latched.load(std::memory_order_relaxed);
        std::memcpy(out, &mask, sizeof mask);
        return noErr;
      }
      default: return vorlano::kNotCustom;
    }
  }

  // The latch toggle travels through the MIDI queue, so the arpeggiator sees it on the render
  // thread in order with the notes; a full queue drops it silently.
  static OSStatus customSet(P& p, AudioUnitPropertyID id, AudioUnitScope, AudioUnitElement,
                            const void* in, UInt32) {
    if (id != tinela::kPropLatched) return vorlano::kNotCustom;
    uint32_t command;
    std::memcpy(&command, in, sizeof command);
    return vorlano::MIDIEvent<Tinela>(&p, tinela::kToggleStatus, command & 0x7F, (command >> 8) & 0x7F, 0);
  }

  static bool customSetNotifies(AudioUnitPropertyID id) { return id != tinela::kPropLatched; }
};

}  // namespace

}  // namespace tinela

VORLANO_EXPORT_COMPONENT_FACTORY(TinelaFactory, tinela::Tinela)
