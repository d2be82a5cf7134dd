// Murkett's in-process component: the framework's effect component with the dirty delay as its
// engine, six parameters, five presets, the tail rule and the effective-time property 64000.
#include <cstring>
#include <span>

#include "framework/component/Component.h"
#include "plugins/murkett/MurkettProduct.h"
#include "plugins/murkett/DirtyDelay.h"
#include "plugins/murkett/MurkettTables.h"

namespace murkett {

namespace {

using vorlano::Plugin;

// Tells the framework how to build and run the component. Every member is static or a type, so
// nothing here belongs to one instance: the parameters, the engine and the host tempo are reached
// through the Plugin passed in.
struct Murkett {
  static constexpr vorlano::Mode kMode = vorlano::Mode::Effect;
  static constexpr vorlano::HookList kHooks{"valueNames", "customShape", "customGet"};
  static constexpr int N = murkett::kParamCount;
  using Engine = DirtyDelay;
  struct Own {};
  static constexpr const auto& kProduct = murkett::kProduct;
  static constexpr bool kRowFlags = true;
  static constexpr const vorlano::ParamDef (&kParams)[N] = murkett::kParams;
  static constexpr const vorlano::PresetDef<N> (&kPresets)[5] = murkett::kPresets;

  static constexpr AudioUnitPropertyID kPropEstado = murkett::kPropEstado;

  // Sincronizar holds an index from 0 to 7, so there is nothing between its steps to resolve.
  static bool highResolution(AudioUnitParameterID id) { return id != murkett::kSincronizar; }

  static std::span<const CFStringRef> valueNames(AudioUnitParameterID id) {
    if (id == murkett::kSincronizar) return murkett::kSyncNames;
    return {};
  }

  static double tailSeconds(Plugin<Murkett>& p) {
    // With the defaults (350 ms, free, 45 %) an echo needs about 9.65 repeats to fade, which gives
    // a tail of about 3.4 s.
    return murkett::tailSeconds(p.params[murkett::kTempo].load(), p.params[murkett::kSincronizar].load(),
                                p.params[murkett::kFeedback].load());
  }

  static double effectiveSeconds(Plugin<Murkett>& p) {
    // Needs the host tempo because a synced delay follows it; tailSeconds does without it by
    // taking the 4 s maximum.
    return effectiveDelaySeconds(p.params[murkett::kTempo].load(),
                                 p.params[murkett::kSincronizar].load(), p.fx.tempo.load());
  }

  static void process(Plugin<Murkett>& p, const float* const* in, float* const* out, int frames) {
    float values[N];
    // Loaded once per block, so the whole block aims at one set of values, toward which the engine
    // glides sample by sample. Index i is the ParamId.
    for (int i = 0; i < N; ++i) values[i] = p.params[i].load();
    p.dsp.process(in, out, frames, makeDelaySettings(values, p.fx.tempo.load()));
  }

  static OSStatus customShape(Plugin<Murkett>&, AudioUnitPropertyID id, AudioUnitScope scope,
                              AudioUnitElement element, vorlano::PropertyShape& shape) {
    if (id != kPropEstado) return vorlano::kNotCustom;
    return vorlano::globalShape(scope, element, sizeof(Float64), false, shape);
  }

  static OSStatus customGet(Plugin<Murkett>& p, AudioUnitPropertyID id, AudioUnitScope,
                            AudioUnitElement, void* out) {
    if (id != kPropEstado) return vorlano::kNotCustom;
    const Float64 seconds = effectiveSeconds(p);
    // Writes exactly the sizeof(Float64) bytes that customShape reports; memcpy asks nothing of
    // the alignment of out.
    std::memcpy(out, &seconds, sizeof seconds);
    return noErr;
  }
};

}  // namespace

}  // namespace murkett

VORLANO_EXPORT_COMPONENT_FACTORY(MurkettFactory, murkett::Murkett)
