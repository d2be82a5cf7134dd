// HotVorlano's in-process component: the framework's effect component with the amplifier chain as
// its engine, fifteen parameters, nine presets, three list parameters, a latency of 64 samples at
// every rate, a constant tail, bypass handed to the engine (which keeps running and outputs the
// delayed dry signal) and the meters property 64000.
#include <cstring>
#include <span>

#include "framework/component/Component.h"
#include "plugins/hotvorlano/HotVorlanoProduct.h"
#include "plugins/hotvorlano/HotEngine.h"
#include "plugins/hotvorlano/HotVorlanoTables.h"

namespace hotvorlano {

namespace {

using vorlano::Plugin;

struct HotVorlano {
  static constexpr vorlano::Mode kMode = vorlano::Mode::Effect;
  static constexpr vorlano::HookList kHooks{"kBypassInEngine", "kRunsUnderBypass", "kSkipsHostTempo", "valueNames", "latencySeconds", "customShape", "customGet"};
  static constexpr int N = hotvorlano::kParamCount;
  using Engine = HotEngine;
  struct Own {};
  static constexpr const auto& kProduct = hotvorlano::kProduct;
  static constexpr bool kRowFlags = true;
  static constexpr const vorlano::ParamDef (&kParams)[N] = hotvorlano::kParams;
  static constexpr const vorlano::PresetDef<N> (&kPresets)[9] = hotvorlano::kPresets;
  // The engine reads bypass itself and keeps running under it, so switching bypass off needs no
  // reset (one would cut 64 samples out of the delayed dry signal); it asks the host for the beat
  // as well as the tempo.
  static constexpr bool kBypassInEngine = true;
  static constexpr bool kRunsUnderBypass = true;
  static constexpr bool kSkipsHostTempo = true;

  using P = Plugin<HotVorlano>;

  static bool isList(AudioUnitParameterID id) {
    return id == hotvorlano::kPicote || id == hotvorlano::kDistorcao || id == hotvorlano::kAmpli;
  }
  static bool highResolution(AudioUnitParameterID id) { return !isList(id); }

  static std::span<const CFStringRef> valueNames(AudioUnitParameterID id) {
    switch (id) {
      case hotvorlano::kPicote: return hotvorlano::kChopNames;
      case hotvorlano::kDistorcao: return hotvorlano::kDistNames;
      case hotvorlano::kAmpli: return hotvorlano::kAmpNames;
      default: return {};
    }
  }

  // Exactly HotEngine::kLatency samples once the host multiplies by its rate.
  static double latencySeconds(P& p) { return HotEngine::kLatency / p.outFormat.mSampleRate; }

  static double tailSeconds(P&) { return 1.5; }

  // The chopper follows the host's beat only when the host gives a usable one with its tempo.
  static void process(P& p, const float* const* in, float* const* out, int frames) {
    double beat = 0, tempo = p.fx.tempo.load();
    const bool tempoTaken = vorlano::askHostBeatAndTempo(p.hostCallbacks, beat, tempo);
    if (tempoTaken) p.fx.tempo.store(tempo);
    const bool beatValid = tempoTaken && vorlano::usableBeat(beat);
    float values[N];
    for (int i = 0; i < N; ++i) values[i] = p.params[i].load();
    p.dsp.render(in, out, frames, makeHotSettings(values, tempo, beat, beatValid, p.fx.bypass.load()));
  }

  static OSStatus customShape(P&, AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element,
                              vorlano::PropertyShape& shape) {
    if (id != hotvorlano::kPropEstado) return vorlano::kNotCustom;
    return vorlano::globalShape(scope, element, sizeof(HotMeters), false, shape);
  }

  static OSStatus customGet(P& p, AudioUnitPropertyID id, AudioUnitScope, AudioUnitElement, void* out) {
    if (id != hotvorlano::kPropEstado) return vorlano::kNotCustom;
    const HotMeters m = p.dsp.meters.read();
    std::memcpy(out, &m, sizeof m);
    return noErr;
  }
};

}  // namespace

}  // namespace hotvorlano

VORLANO_EXPORT_COMPONENT_FACTORY(HotVorlanoFactory, hotvorlano::HotVorlano)
