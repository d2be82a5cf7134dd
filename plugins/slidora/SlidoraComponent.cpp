// Slidora's in-process component: the framework's instrument component with the Trombone as its
// engine, sixteen parameters, ten presets, the value names of the delay rhythm, the status
// property the editor polls, the slide property that queues slide commands as MIDI, the tail
// rule, and how each queued MIDI status reaches the engine.
#include <algorithm>
#include <cstring>
#include <span>

#include "framework/component/Component.h"
#include "plugins/slidora/SlidoraProduct.h"
#include "plugins/slidora/SlidoraTables.h"
#include "plugins/slidora/Trombone.h"
#include "plugins/slidora/TromboneZones.h"

namespace slidora {

namespace {

using vorlano::Plugin;

struct Slidora {
  static constexpr vorlano::Mode kMode = vorlano::Mode::Instrument;
  static constexpr vorlano::HookList kHooks{"kInternalStatus", "underQueueLock", "valueNames", "customShape", "customGet", "customSet", "customSetNotifies"};
  static constexpr int N = slidora::kParamCount;
  using Engine = Trombone;
  struct Own {
    // A slide release that found the queue full of other events: it waits here (under
    // `queueLock`) and is applied at the start of the next render.
    bool releaseWaiting = false;
    bool releaseNow = false;  // render thread only
  };
  static constexpr const auto& kProduct = slidora::kProduct;
  static constexpr bool kRowFlags = false;
  static constexpr const vorlano::ParamDef (&kParams)[N] = slidora::kParams;
  static constexpr const vorlano::PresetDef<N> (&kPresets)[10] = slidora::kPresets;
  static constexpr unsigned long kMinSampleBytes = slidora::kSectionBytes;
  static constexpr double kBendRange = 6.0;
  static constexpr bool kAsksTransport = false;
  static constexpr UInt8 kInternalStatus = slidora::kSlideStatus;

  using P = Plugin<Slidora>;

  static bool highResolution(AudioUnitParameterID id) {
    const auto unit = kParams[id].unit;
    return unit == kAudioUnitParameterUnit_Percent || unit == kAudioUnitParameterUnit_Decibels;
  }

  static std::span<const CFStringRef> valueNames(AudioUnitParameterID id) {
    if (id == slidora::kRitmo) return slidora::kRitmos;
    return {};
  }

  static double tailSeconds(P& p) { return slidora::tailSeconds(p.params[slidora::kTamanho].load()); }

  // ---- engine ---------------------------------------------------------------------------------

  static void prepare(P& p, const int16_t* pcm) { p.dsp.prepare(p.outFormat.mSampleRate, pcm); }
  static void reset(P& p) { p.dsp.reset(); }

  static void underQueueLock(P& p) {
    p.own.releaseNow = p.own.releaseWaiting;
    p.own.releaseWaiting = false;
  }

  static void beginRender(P& p, double tempo, bool) {
    float values[N];
    for (int i = 0; i < N; ++i) values[i] = p.params[i].load();
    p.dsp.configure(makeTromboneSettings(values, tempo));
    if (p.own.releaseNow) p.dsp.slide(0.0);
    p.own.releaseNow = false;
  }

  static void renderFrames(P& p, float* left, float* right, UInt32 frames) {
    p.dsp.process(left, right, static_cast<int>(frames));
  }

  // ---- MIDI -----------------------------------------------------------------------------------

  static void noteOn(P& p, int note, int velocity) { p.dsp.noteOn(note, velocity); }
  static void noteOff(P& p, int note) { p.dsp.noteOff(note); }
  static void pitchBend(P& p, double semitones) { p.dsp.setBend(semitones); }

  static void controlChange(P& p, int controller, int value) {
    switch (controller) {
      case 1: p.dsp.setWheel(value / 127.0); break;
      case 64: p.dsp.setSustain(value >= 64); break;
      case 120: p.dsp.allNotesOff(true); break;   // all sound off: 4 ms release, eyes cut
      case 121: p.dsp.resetControllers(); break;
      case 123: p.dsp.allNotesOff(false); break;  // all notes off: the eyes play on
      default: break;
    }
  }

  static void internalEvent(P& p, const vorlano::QueuedEvent& e) {
    p.dsp.slide((e.data2 * 128 + e.data1) / 100.0);
  }

  // ---- custom properties ----------------------------------------------------------------------

  static OSStatus customShape(P&, AudioUnitPropertyID id, AudioUnitScope scope,
                              AudioUnitElement element, vorlano::PropertyShape& shape) {
    switch (id) {
      case slidora::kPropEstado:
        return vorlano::globalShape(scope, element, slidora::kEstadoFloats * 4, false, shape);
      case slidora::kPropSlide: return vorlano::globalShape(scope, element, 4, true, shape);
      default: return vorlano::kNotCustom;
    }
  }

  static OSStatus customGet(P& p, AudioUnitPropertyID id, AudioUnitScope, AudioUnitElement,
                            void* out) {
    switch (id) {
      case slidora::kPropEstado: {
        Float32 values[slidora::kEstadoFloats];
        for (UInt32 i = 0; i < slidora::kEstadoFloats; ++i) values[i] = p.dsp.publishedValue(int(i));
        std::memcpy(out, values, sizeof values);
        return noErr;
      }
      case slidora::kPropSlide: {
        const UInt32 zero = 0;
        std::memcpy(out, &zero, sizeof zero);
        return noErr;
      }
      default: return vorlano::kNotCustom;
    }
  }

  // The slide goes through the MIDI queue like every other command, so the engine sees it at the
  // start of the next render, on the render thread. A drag writes a move for every pointer step,
  // which could fill the queue while the host is not rendering, and the release that ends the
  // note must never be lost: a move still waiting is replaced by the newer one, a release finds
  // room by replacing a waiting move or waits outside the queue, and a move that finds the queue
  // full of other events is refused.
  static OSStatus customSet(P& p, AudioUnitPropertyID id, AudioUnitScope, AudioUnitElement,
                            const void* in, UInt32) {
    if (id != slidora::kPropSlide) return vorlano::kNotCustom;
    if (!p.initialized.load()) return kAudioUnitErr_Uninitialized;
    UInt32 value;
    std::memcpy(&value, in, sizeof value);
    value = std::min(value, slidora::kSlideTop);
    const bool release = value < slidora::kSlideLowest;
    const vorlano::QueuedEvent command{slidora::kSlideStatus, UInt8(value & 0x7F), UInt8(value >> 7), 0};
    vorlano::QueueGuard guard(p.inst.queueLock);
    vorlano::QueuedEvent* waiting = vorlano::newestQueued(p.inst, slidora::kSlideStatus);
    const bool waitingReleases = waiting != nullptr ? releases(*waiting) : p.own.releaseWaiting;
    if (release && waitingReleases) return noErr;  // already on its way
    if (!release && waiting != nullptr && !waitingReleases) {
      *waiting = command;
      return noErr;
    }
    if (vorlano::enqueueLocked(p.inst, command.status, command.data1, command.data2, 0)) return noErr;
    if (!release) return kAudioUnitErr_CannotDoInCurrentContext;
    // A move followed by the release at the same sample ends the same way as the release alone.
    if (waiting != nullptr) {
      *waiting = command;
    } else {
      p.own.releaseWaiting = true;
    }
    return noErr;
  }

  static bool releases(const vorlano::QueuedEvent& e) {
    return e.data2 * 128u + e.data1 < slidora::kSlideLowest;
  }

  // A slide write is a command: there is no new value for a listener to read.
  static bool customSetNotifies(AudioUnitPropertyID id) { return id != slidora::kPropSlide; }
};

}  // namespace

}  // namespace slidora

VORLANO_EXPORT_COMPONENT_FACTORY(SlidoraFactory, slidora::Slidora)
