// Descriptions the compiler must refuse, one per CASE, beside CASE 0 that it must accept. Each
// case changes one thing in the same small effect, so the failure can only come from that change.
#include <cstring>

#include "framework/component/Component.h"

namespace {

using vorlano::Plugin;

struct Engine {
  void prepare(double, int) {}
};

struct Fx {
  static constexpr vorlano::Mode kMode = vorlano::Mode::Effect;
#if CASE == 1  // a hook listed that the description does not have (misspelt below)
  static constexpr vorlano::HookList kHooks{"clear"};
  static void claer(Plugin<Fx>&) {}
#elif CASE == 2  // a hook the description has but does not list
  static constexpr vorlano::HookList kHooks{};
  static void clear(Plugin<Fx>&) {}
#elif CASE == 3  // a listed name the framework does not know
  static constexpr vorlano::HookList kHooks{"clera"};
#elif CASE == 4  // a hook whose signature drifted
  static constexpr vorlano::HookList kHooks{"clear"};
  static void clear(Plugin<Fx>&, int) {}
#elif CASE == 5  // an instrument hook in an effect
  static constexpr vorlano::HookList kHooks{"underQueueLock"};
  static void underQueueLock(Plugin<Fx>&) {}
#else
  static constexpr vorlano::HookList kHooks{"clear"};
  static void clear(Plugin<Fx>&) {}
#endif
  static constexpr int N = 1;
  using Engine = ::Engine;
  struct Own {};
  static constexpr vorlano::ProductNames kProduct{"Contract"};
  static constexpr bool kRowFlags = true;
  static inline const vorlano::ParamDef kParams[N] = {
      {CFSTR("Ganho"), kAudioUnitParameterUnit_Decibels, -24, 24, 0, 0},
  };
  static inline const vorlano::PresetDef<N> kPresets[] = {{{0, CFSTR("Padrão")}, {0}}};
  static bool highResolution(AudioUnitParameterID) { return true; }
#if CASE == 6  // a required member missing: the tail time
#else
  static double tailSeconds(Plugin<Fx>&) { return 0; }
#endif
  static void process(Plugin<Fx>& p, const float* const* in, float* const* out, int frames) {
    for (UInt32 c = 0; c < p.outFormat.mChannelsPerFrame; ++c) {
      std::memcpy(out[c], in[c], sizeof(float) * size_t(frames));
    }
  }
};

}  // namespace

VORLANO_EXPORT_COMPONENT_FACTORY(ContractFactory, Fx)
