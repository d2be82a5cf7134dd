// Ritmello's in-process component: the framework's instrument component with the Percu engine,
// nineteen parameters, the ten factory presets of kFabrica with their grooves, the groove (64000)
// and status (64001) properties, the groove in the saved state, and a render that plays notes
// below 60 as sounds and lets notes from 60 start and transpose the groove.
#include <cstring>
#include <span>

#include "framework/component/Component.h"
#include "plugins/ritmello/RitmelloProduct.h"
#include "plugins/ritmello/Fabrica.h"
#include "plugins/ritmello/Percu.h"
#include "plugins/ritmello/RitmelloTables.h"

namespace ritmello {

namespace {

using vorlano::Plugin;
using vorlano::PropertyShape;
using vorlano::QueueGuard;

// The factory presets as hosts see them, built once per process from kFabrica's UTF-8 names (the
// static initialisation guard makes concurrent first use safe). They live as long as the process.
struct Lista {
  AUPreset entries[kFabricaCount];
};

const Lista& presets() {
  static const Lista lista = [] {
    Lista l{};
    for (int i = 0; i < kFabricaCount; ++i) {
      l.entries[i] = {i, CFStringCreateWithCString(kCFAllocatorDefault, kFabrica[i].name, kCFStringEncodingUTF8)};
    }
    return l;
  }();
  return lista;
}

struct Ritmello {
  static constexpr vorlano::Mode kMode = vorlano::Mode::Instrument;
  static constexpr vorlano::HookList kHooks{"valueNames", "underQueueLock", "initialPresent", "copyFactoryPresets", "applyPreset", "beginRenderAtPosition", "customShape", "customGet", "customSet", "saveExtraState", "loadExtraState"};
  static constexpr int N = kParamCount;
  using Engine = Percu;
  struct Own {
    Groove groove{};             // the latest groove written; guarded by the queue lock
    uint8_t grooveChanged = 0;   // the render hands `groove` to the engine and clears it
    PercuSettings settings{};    // this render's, built at its start (render thread)
  };
  static constexpr const auto& kProduct = ritmello::kProduct;
  static constexpr bool kRowFlags = false;
  static constexpr const vorlano::ParamDef (&kParams)[N] = ritmello::kParams;
  // The framework counts the factory presets from this table; the list hosts read is `presets()`.
  static constexpr const Fabrica (&kPresets)[kFabricaCount] = kFabrica;
  static constexpr unsigned long kMinSampleBytes = kSectionBytes;
  static constexpr double kBendRange = 12.0;
  static constexpr bool kAsksTransport = true;

  using P = Plugin<Ritmello>;

  static bool highResolution(AudioUnitParameterID id) { return ritmello::highResolution(id); }

  static std::span<const CFStringRef> valueNames(AudioUnitParameterID id) {
    switch (id) {
      case kTocar: return kTocaNomes;
      case kVelocidade: return kVelNomes;
      case kDelayRitmo: return kRitmoNomes;
      case kPicote: return kPicoteNomes;
      default: return {};
    }
  }

  static double tailSeconds(P& p) { return ritmello::tailSeconds(p.params[kReverbTamanho].load()); }

  // ---- the groove between threads ----------------------------------------------------------

  // Tidies `g` and makes it the groove the next render hands to the engine.
  static void storeGroove(P& p, Groove g) {
    limpa(g);
    QueueGuard hold(p.inst.queueLock);
    p.own.groove = g;
    p.own.grooveChanged = 1;
  }

  static Groove copyGroove(P& p) {
    QueueGuard hold(p.inst.queueLock);
    return p.own.groove;
  }

  // Runs inside the render's queue split, so a groove never changes in the middle of a render.
  static void underQueueLock(P& p) {
    if (p.own.grooveChanged == 0) return;
    p.dsp.groove = p.own.groove;
    p.own.grooveChanged = 0;
  }

  // ---- presets -------------------------------------------------------------------------------

  static void initialPresent(P& p) {
    storeGroove(p, le(kFabrica[0].linhas));
    vorlano::setPresent(p, 0, presets().entries[0].presetName);
  }

  static CFArrayRef copyFactoryPresets(P&) {
    const void* rows[kFabricaCount];
    for (int i = 0; i < kFabricaCount; ++i) rows[i] = &presets().entries[i];
    return CFArrayCreate(kCFAllocatorDefault, rows, kFabricaCount, nullptr);
  }

  // Parameters 1 to 18 and the groove; "Tocar" stays as the user set it.
  static void applyPreset(P& p, SInt32 number) {
    const Fabrica& row = kFabrica[number];
    for (int i = kVelocidade; i < N; ++i) vorlano::writeParameter(p, AudioUnitParameterID(i), row.values[i]);
    storeGroove(p, le(row.linhas));
    vorlano::setPresent(p, number, presets().entries[number].presetName);
  }

  // ---- engine ---------------------------------------------------------------------------------

  static void prepare(P& p, const int16_t* pcm) { p.dsp.prepare(p.outFormat.mSampleRate, pcm); }
  static void reset(P& p) { p.dsp.reset(); }

  static void beginRenderAtPosition(P& p, const vorlano::HostPosition& at) {
    float values[N];
    for (int i = 0; i < N; ++i) values[i] = p.params[i].load();
    p.own.settings = makePercuSettings(values);
    p.dsp.begin(at.beat, at.tempo, at.playing, p.own.settings);
  }

  static void renderFrames(P& p, float* left, float* right, UInt32 frames) {
    float* const out[2] = {left, right};
    p.dsp.process(out, int(frames), p.own.settings);
  }

  static void noteOn(P& p, int note, int velocity) {
    const PercuSettings& s = p.own.settings;
    if (note >= kFirstGrooveNote) {
      p.dsp.pressNote(note, s);
      return;
    }
    p.dsp.bate((note + 12) % kBatidaCount, velocity / 127.0 * 1.2, s.pitch, kBatida, 0.0, -1, s);
  }

  static void noteOff(P& p, int note) { p.dsp.releaseNote(note, p.own.settings); }

  static void controlChange(P& p, int controller, int) {
    switch (controller) {
      case 120:
        p.dsp.forgetHeldNotes();
        p.dsp.chokeAll();
        break;
      case 121: p.dsp.bend = 0.0; break;
      case 123: p.dsp.forgetHeldNotes(); break;
      default: break;
    }
  }

  static void pitchBend(P& p, double semitones) { p.dsp.bend = semitones; }

  // ---- custom properties ---------------------------------------------------------------------

  static OSStatus customShape(P&, AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element,
                              PropertyShape& shape) {
    switch (id) {
      case kPropGroove: return vorlano::globalShape(scope, element, UInt32(kGrooveBytes), true, shape);
      case kPropEstado: return vorlano::globalShape(scope, element, UInt32(sizeof(PercuInfo)), false, shape);
      default: return vorlano::kNotCustom;
    }
  }

  static OSStatus customGet(P& p, AudioUnitPropertyID id, AudioUnitScope, AudioUnitElement, void* out) {
    switch (id) {
      case kPropGroove: {
        const Groove g = copyGroove(p);
        std::memcpy(out, &g, sizeof g);
        return noErr;
      }
      case kPropEstado: {
        const PercuInfo info = p.dsp.snapshot();
        std::memcpy(out, &info, sizeof info);
        return noErr;
      }
      default: return vorlano::kNotCustom;
    }
  }

  // The framework has checked the size (at least 168 bytes) and notifies 64000's listeners.
  static OSStatus customSet(P& p, AudioUnitPropertyID id, AudioUnitScope, AudioUnitElement, const void* in,
                            UInt32) {
    if (id != kPropGroove) return vorlano::kNotCustom;
    Groove g;
    std::memcpy(&g, in, sizeof g);
    storeGroove(p, g);
    return noErr;
  }

  // ---- state key "groove" ----------------------------------------------------------------------

  static void saveExtraState(P& p, CFMutableDictionaryRef dict) {
    const Groove g = copyGroove(p);
    CFDataRef data = CFDataCreate(kCFAllocatorDefault, reinterpret_cast<const UInt8*>(&g), CFIndex(sizeof g));
    if (data == nullptr) return;
    CFDictionarySetValue(dict, CFSTR("groove"), data);
    CFRelease(data);
  }

  // Only a data object of exactly 168 bytes replaces the groove; anything else leaves it.
  static void loadExtraState(P& p, CFDictionaryRef dict) {
    CFTypeRef v = CFDictionaryGetValue(dict, CFSTR("groove"));
    if (v == nullptr || CFGetTypeID(v) != CFDataGetTypeID()) return;
    auto data = static_cast<CFDataRef>(v);
    if (CFDataGetLength(data) != CFIndex(kGrooveBytes)) return;
    Groove g;
    std::memcpy(&g, CFDataGetBytePtr(data), sizeof g);
    storeGroove(p, g);
  }
};

}  // namespace

}  // namespace ritmello

VORLANO_EXPORT_COMPONENT_FACTORY(RitmelloFactory, ritmello::Ritmello)
