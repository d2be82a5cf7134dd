// Umbravel's in-process component: the framework's effect component around the convolution
// engine, with ten parameters, ten presets, a mono-input case, the impulse worker woken by the
// parameters that shape the response, offline building inside render, the status, import and
// name properties 64000 to 64002, OfflineRender (37) and the recording's state keys.
#include <array>
#include <cstring>
#include <span>

#include "framework/component/Component.h"
#include "plugins/umbravel/UmbravelProduct.h"
#include "plugins/umbravel/Importa.h"
#include "plugins/umbravel/LugarEngine.h"
#include "plugins/umbravel/Lugares.h"
#include "plugins/umbravel/Oficina.h"
#include "plugins/umbravel/UmbravelTables.h"

namespace umbravel {

namespace {

using vorlano::Plugin;
using vorlano::PropertyShape;

// The hooks and constants that adapt the reverb to the framework's `Plugin` template. All are
// static: state lives in the record `p`, with the engine in `p.dsp` and the worker's part in
// `p.own`. Each string in kHooks matches a member defined below, so the two have to be renamed
// together.
struct Umbravel {
  static constexpr vorlano::Mode kMode = vorlano::Mode::Effect;
  static constexpr vorlano::HookList kHooks{"kChannelInfos", "kAcceptsFewerInputChannels", "kBypassInEngine", "kSkipsHostTempo", "valueNames", "prepare", "afterInitialize", "clear", "parameterWritten", "close", "customShape", "customGet", "customSet", "saveExtraState", "loadExtraState"};
  static constexpr int N = umbravel::kParamCount;
  using Engine = LugarEngine;
  using Own = umbravel::Oficina;
  static constexpr const auto& kProduct = umbravel::kProduct;
  static constexpr bool kRowFlags = true;
  static constexpr const vorlano::ParamDef (&kParams)[N] = umbravel::kParams;
  static constexpr const vorlano::PresetDef<N> (&kPresets)[10] = umbravel::kPresets;
  // Input and output channel pairs: mono to mono, stereo to stereo and mono to stereo. Stereo to
  // mono is not offered.
  static constexpr AUChannelInfo kChannelInfos[] = {{1, 1}, {2, 2}, {1, 2}};
  static constexpr bool kAcceptsFewerInputChannels = true;
  static constexpr bool kBypassInEngine = true;
  static constexpr bool kSkipsHostTempo = true;

  using P = Plugin<Umbravel>;

  // Three pointers into the record. The worker thread keeps its own copy of them while it runs, so
  // the record must neither move nor go away before `close` has joined it.
  static umbravel::Bancada bancada(P& p) { return {p.params, &p.dsp, &p.initialized}; }

  static bool highResolution(AudioUnitParameterID id) {
    return id != umbravel::kLugar && id != umbravel::kContrario;
  }

  static std::span<const CFStringRef> valueNames(AudioUnitParameterID id) {
    // Built once, at the first call, and never released: the returned span points into this static
    // array and stays valid for the life of the process.
    static const std::array<CFStringRef, 8> kLugares = [] {
      std::array<CFStringRef, 8> names{};
      for (size_t i = 0; i < names.size(); ++i) {
        names[i] = CFStringCreateWithCString(kCFAllocatorDefault, kLugarNomes[i], kCFStringEncodingUTF8);
      }
      return names;
    }();
    if (id == umbravel::kLugar) return kLugares;
    if (id == umbravel::kContrario) return umbravel::kContrarioNomes;
    return {};
  }

  // The source's length: a built-in room's, or the user's recording's (room 1's without one).
  static double sourceSeconds(P& p, int room) {
    if (room >= 1 && room <= 7) return umbravel::kLugarSegundos[room];
    // The lock is not recursive, so a caller must not already hold it. A recording of 96000
    // samples at 48000 Hz gives 2 s.
    std::lock_guard hold(p.own.recordingLock);
    const auto& r = p.own.recording;
    return r ? double(r->left.size()) / r->rate : umbravel::kLugarSegundos[1];
  }

  static double tailSeconds(P& p) {
    // Rounded as in `pedidoDe`, so the tail is worked out for the same room the response is built
    // from.
    const int room = int(std::lroundf(p.params[umbravel::kLugar].load()));
    return umbravel::tailSeconds(p.params[umbravel::kEspera].load(), p.params[umbravel::kTamanho].load(),
                                 sourceSeconds(p, room));
  }

  // Initialize: the engine prepared for the output rate, the first response built at once (the
  // first render installs it), then the worker started once. A worker that cannot start fails
  // the initialisation: nothing would ever rebuild the response.
  static bool prepare(P& p) {
    // This comes first because it stores the rate that `trabalha` puts into its request. The
    // result of `trabalha` is not checked: if that build fails, the request is not marked as built
    // and a later wake-up tries again.
    umbravel::preparaOficina(p.own, p.dsp, p.outFormat.mSampleRate);
    umbravel::trabalha(p.own, bancada(p));
    return umbravel::comecaOficina(p.own, bancada(p));
  }

  // The worker skips building while `initialized` is false, so a wake-up used up in that time has
  // no effect. This signal makes it compare the request again, which costs little when nothing
  // changed.
  static void afterInitialize(P& p) { umbravel::acorda(p.own); }

  static void clear(P& p) { p.dsp.reset(); }

  static void process(P& p, const float* const* in, float* const* out, int frames) {
    // Offline, the build happens right here, so a changed parameter is heard from this block on
    // and the result does not depend on the worker's timing. It may allocate and wait for a build
    // in progress, which is why it is tied to the offline flag.
    if (p.own.offline.load()) umbravel::trabalha(p.own, bancada(p));
    float values[N];
    // Each parameter is read once, so the whole block is rendered with one set of values.
    for (int i = 0; i < N; ++i) values[i] = p.params[i].load();
    p.dsp.process(in, out, frames, int(p.outFormat.mChannelsPerFrame),
                  umbravel::makeLugarSettings(values, p.fx.bypass.load()));
  }

  static void parameterWritten(P& p, AudioUnitParameterID id, bool changed) {
    // The other parameters reach the engine through `process` with the next block and need no new
    // response. This may run on the render thread, as `acorda` takes no lock.
    if (changed && umbravel::shapesResponse(id)) umbravel::acorda(p.own);
  }

  static void close(P& p) { umbravel::paraOficina(p.own); }

  // ---- custom properties ---------------------------------------------------------------------

  static OSStatus customShape(P&, AudioUnitPropertyID id, AudioUnitScope scope,
                              AudioUnitElement element, PropertyShape& shape) {
    // Size in bytes and whether the property can be set. An unknown ID is turned away before scope
    // and element are looked at, so it gets kNotCustom rather than a scope error. `shape` is
    // written on success only.
    PropertyShape wanted;
    switch (id) {
      case kAudioUnitProperty_OfflineRender: wanted = {4, true}; break;
      case umbravel::kPropEstado: wanted = {umbravel::kEstadoBytes, false}; break;
      case umbravel::kPropArquivo: wanted = {sizeof(CFURLRef), true}; break;
      case umbravel::kPropNome: wanted = {sizeof(CFStringRef), false}; break;
      default: return vorlano::kNotCustom;
    }
    if (scope != kAudioUnitScope_Global) return kAudioUnitErr_InvalidScope;
    if (element != 0) return kAudioUnitErr_InvalidElement;
    shape = wanted;
    return noErr;
  }

  static OSStatus customGet(P& p, AudioUnitPropertyID id, AudioUnitScope, AudioUnitElement, void* out) {
    switch (id) {
      case kAudioUnitProperty_OfflineRender: {
        const UInt32 on = p.own.offline.load() ? 1 : 0;
        std::memcpy(out, &on, sizeof on);
        return noErr;
      }
      case umbravel::kPropEstado: {
        umbravel::EstadoLugar e;
        // The meter is a separate atomic and needs no lock. The other fields are copied under the
        // lock `trabalha` publishes them with, so length and envelope come from the same build;
        // they are written out after it is released.
        e.meter = p.dsp.meter.load(std::memory_order_relaxed);
        {
          std::lock_guard hold(p.own.recordingLock);
          e.seconds = p.own.responseSeconds;
          std::memcpy(e.envelope, p.own.envelope, sizeof e.envelope);
          e.hasRecording = p.own.recording != nullptr;
          e.generation = p.own.generation;
        }
        umbravel::writeEstado(e, static_cast<uint8_t*>(out));
        return noErr;
      }
      // The file property can be set but not read back.
      case umbravel::kPropArquivo: return kAudioUnitErr_InvalidProperty;
      case umbravel::kPropNome: {
        CFStringRef name = CFSTR("");
        {
          std::lock_guard hold(p.own.recordingLock);
          // Retained while the lock is held, since `guardaMeu` could otherwise release the name
          // before the caller gets it. The caller owns this reference; the empty constant string
          // needs none, as releasing it does no harm.
          if (p.own.recordingName != nullptr) name = static_cast<CFStringRef>(CFRetain(p.own.recordingName));
        }
        std::memcpy(out, &name, sizeof name);
        return noErr;
      }
      default: return vorlano::kNotCustom;
    }
  }

  static OSStatus customSet(P& p, AudioUnitPropertyID id, AudioUnitScope, AudioUnitElement,
                            const void* in, UInt32) {
    switch (id) {
      case kAudioUnitProperty_OfflineRender: {
        UInt32 on;
        std::memcpy(&on, in, sizeof on);
        p.own.offline.store(on != 0);
        return noErr;
      }
      case umbravel::kPropArquivo: {
        CFTypeRef url;
        std::memcpy(&url, in, sizeof url);
        const OSStatus status = umbravel::abreArquivo(p.own, url);
        // Room 0 is selected only after a successful import, so a file that cannot be used leaves
        // the chosen room as it was.
        if (status == noErr) vorlano::writeParameter(p, umbravel::kLugar, 0.0f);  // "O seu som"
        return status;
      }
      default: return vorlano::kNotCustom;
    }
  }

  // ---- state keys -----------------------------------------------------------------------------

  static void saveExtraState(P& p, CFMutableDictionaryRef dict) {
    // One lock around all the keys, so that samples, rate, channels and name belong to the same
    // recording. Without a recording no key is written, and loading such a state clears the
    // present one.
    std::lock_guard hold(p.own.recordingLock);
    if (p.own.recordingData == nullptr) return;
    CFDictionarySetValue(dict, CFSTR("lugarSom"), p.own.recordingData);
    vorlano::setNumber(dict, CFSTR("lugarTaxa"), kCFNumberSInt32Type, &p.own.recordingRate);
    vorlano::setNumber(dict, CFSTR("lugarCanais"), kCFNumberSInt32Type, &p.own.recordingChannels);
    if (p.own.recordingName != nullptr) CFDictionarySetValue(dict, CFSTR("lugarNome"), p.own.recordingName);
  }

  static bool readInt(CFDictionaryRef dict, CFStringRef key, SInt32& value) {
    CFTypeRef v = CFDictionaryGetValue(dict, key);
    // The type is checked before the cast, as the state may hold any kind of object.
    // CFNumberGetValue also returns false when the number does not fit exactly, so a rate of
    // 44100.5 is refused.
    return v != nullptr && CFGetTypeID(v) == CFNumberGetTypeID() &&
           CFNumberGetValue(static_cast<CFNumberRef>(v), kCFNumberSInt32Type, &value);
  }

  // A state without a valid recording clears the present one.
  static void loadExtraState(P& p, CFDictionaryRef dict) {
    CFTypeRef data = CFDictionaryGetValue(dict, CFSTR("lugarSom"));
    CFTypeRef name = CFDictionaryGetValue(dict, CFSTR("lugarNome"));
    SInt32 rate = 0, channels = 0;
    if (data != nullptr && CFGetTypeID(data) == CFDataGetTypeID() && readInt(dict, CFSTR("lugarTaxa"), rate) &&
        readInt(dict, CFSTR("lugarCanais"), channels)) {
      // A missing name, or one that is not a string, does not spoil the recording; it just gets
      // the default name. Sample data, rate and channel count are all required.
      CFStringRef shown = name != nullptr && CFGetTypeID(name) == CFStringGetTypeID()
                              ? static_cast<CFStringRef>(name)
                              : CFSTR("O seu som");
      if (umbravel::abreDados(p.own, static_cast<CFDataRef>(data), shown, rate, channels)) return;
    }
    // Clearing also raises the generation and wakes the worker; if room 0 is selected, the next
    // build falls back to room 1.
    umbravel::guardaMeu(p.own, nullptr, nullptr, nullptr, 0, 0);
  }
};

}  // namespace

// The worker members of a record UmbravelFactory returned (tests reach the worker through it).
Oficina& oficinaDe(AudioComponentPlugInInterface* iface) { return Plugin<Umbravel>::from(iface)->own; }

}  // namespace umbravel

VORLANO_EXPORT_COMPONENT_FACTORY(UmbravelFactory, umbravel::Umbravel)
