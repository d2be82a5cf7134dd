// What a plug-in's description `T` must and may supply, checked by the compiler where the
// component's factory is exported (VORLANO_EXPORT_COMPONENT_FACTORY asserts PluginTraits<T>).
//
// The framework finds optional hooks by asking whether a call compiles, so on its own a misspelt
// or drifted hook would compile and never be called. Three checks close that gap:
//   - the required members form the concepts below;
//   - a description lists the optional hooks it supplies in `kHooks`; a listed hook that is not a
//     member of `T`, a member hook that is not listed, and a name the framework does not know are
//     all errors (a misspelling shows up as one of these);
//   - every optional hook that is present must be callable the way the framework calls it.
//
// Required of every plug-in:
//   kMode                      Mode::Effect or Mode::Instrument
//   N, kParams[N], kPresets[]  the parameter and factory-preset tables (rows with an `auPreset`,
//                              unless initialPresent, applyPreset and copyFactoryPresets read them)
//   Engine, Own                the engine (held by value) and the plug-in's own record members
//   kProduct                   the product's names (ProductNames.h): the bundle identifier the
//                              editor-view property looks up, the class name it returns
//   kRowFlags, highResolution(id)   how parameter information flags are published
//   tailSeconds(p)             the TailTime property
//   kHooks                     the optional hooks below that the plug-in supplies
// Required of effects:   process(p, ins, outs, frames)
// Required of instruments:
//   kMinSampleBytes, kBendRange, kAsksTransport, prepare(p, samples), reset(p),
//   renderFrames(p, left, right, frames), noteOn(p, note, velocity), noteOff(p, note),
//   controlChange(p, cc, value), pitchBend(p, semitones),
//   and beginRender(p, tempo, playing) unless beginRenderAtPosition(p, HostPosition) is supplied
//
// The optional hooks (the *_HOOKS tables below list each with the call the framework makes):
//   any plug-in:   close, initialPresent, applyPreset, copyFactoryPresets, valueNames,
//                  latencySeconds, kChannelInfos, customShape, customGet, customSet,
//                  customSetNotifies (false: a custom write that tells no listener),
//                  parameterWritten (p, id) or (p, id, changed),
//                  saveExtraState, checkExtraState, loadExtraState
//   effects:       prepare(p), clear(p), afterInitialize(p), kAcceptsFewerInputChannels,
//                  kBypassInEngine, kRunsUnderBypass, kSkipsHostTempo (see EffectRender.h)
//   instruments:   kInternalStatus with internalEvent(p, event), beginRenderAtPosition(p, at),
//                  underQueueLock(p) (runs while the render holds the queue lock)
// Every function runs on the thread of the entry point that calls it (see each header).
#pragma once

#include <concepts>
#include <iterator>
#include <string_view>

#include "framework/component/Lifecycle.h"
#include "framework/component/Plugin.h"
#include "framework/component/ProductNames.h"
#include "framework/component/Properties.h"
#include "platform/cf.h"

namespace vorlano {

// The names of the optional hooks a description supplies: `static constexpr HookList kHooks{...}`.
struct HookList {
  static constexpr int kMost = 32;
  std::string_view names[kMost]{};
  int count = 0;

  template <class... Names>
    requires(sizeof...(Names) <= kMost)
  constexpr HookList(Names... given) : names{std::string_view(given)...}, count(sizeof...(Names)) {}

  constexpr const std::string_view* begin() const { return names; }
  constexpr const std::string_view* end() const { return names + count; }
};

namespace contract {

// Arguments of the framework's calls, only ever used in unevaluated checks.
template <class T>
struct Args {
  static Plugin<T>& p;
  static AudioUnitParameterID id;
  static AudioUnitPropertyID prop;
  static AudioUnitScope scope;
  static AudioUnitElement element;
  static PropertyShape& shape;
  static void* out;
  static const void* in;
  static UInt32 size;
  static bool changed;
  static SInt32 number;
  static CFMutableDictionaryRef dict;
  static CFDictionaryRef savedDict;
  static const QueuedEvent& event;
  static const HostPosition& at;
};

}  // namespace contract

// One row per optional hook: its name, how a member of that name is found, and the framework's
// call that must then compile. The effect and instrument rows are checked only in their mode (an
// instrument's prepare(p, samples) is required, an effect's prepare(p) is optional).
#define VORLANO_COMMON_HOOKS(X)                                                            \
  X(close, &T::close, T::close(A::p))                                                      \
  X(initialPresent, &T::initialPresent, T::initialPresent(A::p))                           \
  X(applyPreset, &T::applyPreset, T::applyPreset(A::p, A::number))                         \
  X(copyFactoryPresets, &T::copyFactoryPresets,                                            \
    { T::copyFactoryPresets(A::p) } -> std::same_as<CFArrayRef>)                           \
  X(valueNames, &T::valueNames, T::valueNames(A::id).size())                               \
  X(latencySeconds, &T::latencySeconds, { T::latencySeconds(A::p) } -> std::convertible_to<double>) \
  X(kChannelInfos, &T::kChannelInfos, T::kChannelInfos[0])                                 \
  X(customShape, &T::customShape,                                                          \
    { T::customShape(A::p, A::prop, A::scope, A::element, A::shape) } -> std::same_as<OSStatus>) \
  X(customGet, &T::customGet,                                                              \
    { T::customGet(A::p, A::prop, A::scope, A::element, A::out) } -> std::same_as<OSStatus>) \
  X(customSet, &T::customSet,                                                              \
    { T::customSet(A::p, A::prop, A::scope, A::element, A::in, A::size) } -> std::same_as<OSStatus>) \
  X(customSetNotifies, &T::customSetNotifies,                                              \
    { T::customSetNotifies(A::prop) } -> std::convertible_to<bool>)                        \
  X(parameterWritten, &T::parameterWritten,                                                \
    requires requires { T::parameterWritten(A::p, A::id); } ||                             \
        requires { T::parameterWritten(A::p, A::id, A::changed); })                        \
  X(saveExtraState, &T::saveExtraState, T::saveExtraState(A::p, A::dict))                  \
  X(checkExtraState, &T::checkExtraState,                                                  \
    { T::checkExtraState(A::p, A::savedDict) } -> std::same_as<OSStatus>)                  \
  X(loadExtraState, &T::loadExtraState, T::loadExtraState(A::p, A::savedDict))

#define VORLANO_EFFECT_HOOKS(X)                                                            \
  X(prepare, &T::prepare, T::prepare(A::p))                                                \
  X(clear, &T::clear, T::clear(A::p))                                                      \
  X(afterInitialize, &T::afterInitialize, T::afterInitialize(A::p))                        \
  X(kAcceptsFewerInputChannels, &T::kAcceptsFewerInputChannels,                            \
    { T::kAcceptsFewerInputChannels } -> std::convertible_to<bool>)                        \
  X(kBypassInEngine, &T::kBypassInEngine, { T::kBypassInEngine } -> std::convertible_to<bool>) \
  X(kRunsUnderBypass, &T::kRunsUnderBypass, { T::kRunsUnderBypass } -> std::convertible_to<bool>) \
  X(kSkipsHostTempo, &T::kSkipsHostTempo, { T::kSkipsHostTempo } -> std::convertible_to<bool>)

#define VORLANO_INSTRUMENT_HOOKS(X)                                                        \
  X(kInternalStatus, &T::kInternalStatus, T::internalEvent(A::p, A::event))                \
  X(beginRenderAtPosition, &T::beginRenderAtPosition, T::beginRenderAtPosition(A::p, A::at)) \
  X(underQueueLock, &T::underQueueLock, T::underQueueLock(A::p))

namespace contract {

template <class T>
concept CommonTraits = requires(Plugin<T>& p, AudioUnitParameterID id) {
  { T::kMode } -> std::convertible_to<Mode>;
  { T::N } -> std::convertible_to<int>;
  requires T::N > 0 && T::N <= 128;
  { T::kParams[0] } -> std::convertible_to<const ParamDef&>;
  { std::size(T::kPresets) } -> std::convertible_to<std::size_t>;
  typename T::Engine;
  typename T::Own;
  { T::kProduct.bundleIdentifier } -> std::convertible_to<const char*>;
  { T::kProduct.viewFactoryClass } -> std::convertible_to<const char*>;
  { T::kRowFlags } -> std::convertible_to<bool>;
  { T::highResolution(id) } -> std::convertible_to<bool>;
  { T::tailSeconds(p) } -> std::convertible_to<double>;
  { T::kHooks } -> std::convertible_to<HookList>;
};

template <class T>
concept EffectTraits = requires(Plugin<T>& p, const float* const* ins, float* const* outs, int frames) {
  requires T::kMode == Mode::Effect;
  T::process(p, ins, outs, frames);
};

template <class T>
concept InstrumentTraits = requires(Plugin<T>& p, const int16_t* pcm, float* buf, UInt32 frames,
                                    int value, double amount, bool playing) {
  requires T::kMode == Mode::Instrument;
  { T::kMinSampleBytes } -> std::convertible_to<unsigned long>;
  { T::kBendRange } -> std::convertible_to<double>;
  { T::kAsksTransport } -> std::convertible_to<bool>;
  T::prepare(p, pcm);
  T::reset(p);
  T::renderFrames(p, buf, buf, frames);
  T::noteOn(p, value, value);
  T::noteOff(p, value);
  T::controlChange(p, value, value);
  T::pitchBend(p, amount);
  requires requires { &T::beginRenderAtPosition; } || requires { T::beginRender(p, amount, playing); };
};

consteval bool listed(const HookList& list, std::string_view name) {
  for (std::string_view n : list) {
    if (n == name) return true;
  }
  return false;
}

template <class T>
consteval bool knowsEveryListedName() {
  for (std::string_view n : T::kHooks) {
    bool known = false;
#define VORLANO_KNOWN(name, member, call) known = known || n == #name;
    VORLANO_COMMON_HOOKS(VORLANO_KNOWN)
    if constexpr (T::kMode == Mode::Effect) {
      VORLANO_EFFECT_HOOKS(VORLANO_KNOWN)
    } else {
      VORLANO_INSTRUMENT_HOOKS(VORLANO_KNOWN)
    }
#undef VORLANO_KNOWN
    if (!known) return false;
  }
  return true;
}

// The hooks of `T` checked one by one, so that the compiler names the hook that is wrong.
template <class T>
consteval bool checkHooks() {
  using A = Args<T>;
  static_assert(knowsEveryListedName<T>(),
                "kHooks names a hook the framework does not know (or one of the other mode)");
#define VORLANO_CHECK(name, member, call)                                                  \
  static_assert(listed(T::kHooks, #name) == requires { member; },                          \
                "hook '" #name "': listed in kHooks but not a member, or a member not listed"); \
  static_assert(!listed(T::kHooks, #name) || requires { call; },                           \
                "hook '" #name "' is not callable the way the framework calls it");
  VORLANO_COMMON_HOOKS(VORLANO_CHECK)
  if constexpr (T::kMode == Mode::Effect) {
    VORLANO_EFFECT_HOOKS(VORLANO_CHECK)
  } else {
    VORLANO_INSTRUMENT_HOOKS(VORLANO_CHECK)
  }
#undef VORLANO_CHECK
  return true;
}

}  // namespace contract

template <class T>
concept PluginTraits = contract::CommonTraits<T> &&
                       (contract::EffectTraits<T> || contract::InstrumentTraits<T>) &&
                       contract::checkHooks<T>();

}  // namespace vorlano
