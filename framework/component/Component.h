// The in-process audio component of a plug-in: factory, head (Open, Close, Lookup) and the entry
// table through which the platform reaches every other entry point.
//
// A plug-in describes itself with a struct `T` in an unnamed namespace of its own component source
// and exports the factory with VORLANO_EXPORT_COMPONENT_FACTORY. What `T` must and may supply is
// listed, and checked by the compiler, in Contract.h.
#pragma once

#include <new>

#include "framework/component/Contract.h"
#include "framework/component/EffectRender.h"
#include "framework/component/InstrumentRender.h"
#include "framework/component/Properties.h"
#include "platform/cf.h"

namespace vorlano {

template <class T>
OSStatus Open(void* self, AudioComponentInstance instance) noexcept {
  auto& p = *Plugin<T>::from(self);
  p.instance = instance;
  AudioComponentGetDescription(AudioComponentInstanceGetComponent(instance), &p.desc);
  return noErr;
}

// Frees everything without uninitialising or taking a lock: the platform disposes of an instance
// only when nothing else can call it.
template <class T>
OSStatus Close(void* self) noexcept {
  auto* p = Plugin<T>::from(self);
  if constexpr (requires { T::close(*p); }) T::close(*p);
  if (p->present.presetName != nullptr) CFRelease(p->present.presetName);
  delete p->notifies.load();
  for (const NotifyList* old : p->retiredNotifies) delete old;
  delete p;
  return noErr;
}

// Each entry is converted through its selector's entry type, so a signature that does not match
// what the platform calls fails to compile.
template <class T>
AudioComponentMethod Lookup(SInt16 selector) noexcept {
  if constexpr (T::kMode == Mode::Effect) {
    static const AudioComponentMethod kTable[18] = {
        audioComponentMethod<kAudioUnitInitializeSelect>(&EffectInitialize<T>),
        audioComponentMethod<kAudioUnitUninitializeSelect>(&Uninitialize<T>),
        audioComponentMethod<kAudioUnitGetPropertyInfoSelect>(&GetPropertyInfo<T>),
        audioComponentMethod<kAudioUnitGetPropertySelect>(&GetProperty<T>),
        audioComponentMethod<kAudioUnitSetPropertySelect>(&SetProperty<T>),
        audioComponentMethod<kAudioUnitGetParameterSelect>(&GetParameter<T>),
        audioComponentMethod<kAudioUnitSetParameterSelect>(&SetParameter<T>),
        nullptr,
        audioComponentMethod<kAudioUnitResetSelect>(&Reset<T>),
        audioComponentMethod<kAudioUnitAddPropertyListenerSelect>(&AddPropListener<T>),
        audioComponentMethod<kAudioUnitRemovePropertyListenerSelect>(&RemovePropListener<T>),
        nullptr,
        nullptr,
        audioComponentMethod<kAudioUnitRenderSelect>(&EffectRender<T>),
        audioComponentMethod<kAudioUnitAddRenderNotifySelect>(&AddNotify<T>),
        audioComponentMethod<kAudioUnitRemoveRenderNotifySelect>(&RemoveNotify<T>),
        audioComponentMethod<kAudioUnitScheduleParametersSelect>(&ScheduleParameters<T>),
        audioComponentMethod<kAudioUnitRemovePropertyListenerWithUserDataSelect>(
            &RemovePropListenerUser<T>),
    };
    if (selector < 1 || selector > 18) return nullptr;
    return kTable[selector - 1];
  } else {
    switch (selector) {
#define VORLANO_ENTRY(sel, fn) \
  case sel: return audioComponentMethod<sel>(&fn<T>)
      VORLANO_ENTRY(kAudioUnitInitializeSelect, InstrumentInitialize);
      VORLANO_ENTRY(kAudioUnitUninitializeSelect, Uninitialize);
      VORLANO_ENTRY(kAudioUnitGetPropertyInfoSelect, GetPropertyInfo);
      VORLANO_ENTRY(kAudioUnitGetPropertySelect, GetProperty);
      VORLANO_ENTRY(kAudioUnitSetPropertySelect, SetProperty);
      VORLANO_ENTRY(kAudioUnitGetParameterSelect, GetParameter);
      VORLANO_ENTRY(kAudioUnitSetParameterSelect, SetParameter);
      VORLANO_ENTRY(kAudioUnitResetSelect, Reset);
      VORLANO_ENTRY(kAudioUnitAddPropertyListenerSelect, AddPropListener);
      VORLANO_ENTRY(kAudioUnitRemovePropertyListenerSelect, RemovePropListener);
      VORLANO_ENTRY(kAudioUnitRenderSelect, InstrumentRender);
      VORLANO_ENTRY(kAudioUnitAddRenderNotifySelect, AddNotify);
      VORLANO_ENTRY(kAudioUnitRemoveRenderNotifySelect, RemoveNotify);
      VORLANO_ENTRY(kAudioUnitScheduleParametersSelect, ScheduleParameters);
      VORLANO_ENTRY(kAudioUnitRemovePropertyListenerWithUserDataSelect, RemovePropListenerUser);
      VORLANO_ENTRY(kMusicDeviceMIDIEventSelect, MIDIEvent);
      VORLANO_ENTRY(kMusicDeviceSysExSelect, SysEx);
      VORLANO_ENTRY(kMusicDeviceStartNoteSelect, StartNote);
      VORLANO_ENTRY(kMusicDeviceStopNoteSelect, StopNote);
#undef VORLANO_ENTRY
      default: return nullptr;
    }
  }
}

// Builds one record with the table defaults, 44100 Hz stereo formats and factory preset 0. Returns
// null when the record cannot be built (the platform reports the failure to its caller).
template <class T>
AudioComponentPlugInInterface* factory(const AudioComponentDescription* desc) noexcept {
  Plugin<T>* p = nullptr;
  try {
    p = new Plugin<T>();
  } catch (...) {
    return nullptr;
  }
  if (CFStringRef ident = CFStringCreateWithCString(kCFAllocatorDefault, T::kProduct.bundleIdentifier,
                                                    kCFStringEncodingUTF8)) {
    platformRegisterBundle(ident, reinterpret_cast<const void*>(&factory<T>));
    CFRelease(ident);
  }
  p->iface = {&Open<T>, &Close<T>, &Lookup<T>, nullptr};
  if (desc != nullptr) p->desc = *desc;
  for (int i = 0; i < T::N; ++i) p->params[i].exchange(T::kParams[i].defaultValue);
  p->outFormat = canonicalFormat(44100.0, 2);
  if constexpr (T::kMode == Mode::Effect) p->fx.inFormat = p->outFormat;
  if constexpr (requires { T::initialPresent(*p); }) {
    T::initialPresent(*p);
  } else {
    setPresent(*p, 0, presetAt<T>(0)->presetName);
  }
  return &p->iface;
}

}  // namespace vorlano

// Exports the component factory of a plug-in under its product name ("MurkettFactory").
#define VORLANO_EXPORT_COMPONENT_FACTORY(name, Traits)                                   \
  static_assert(::vorlano::PluginTraits<Traits>);                                       \
  extern "C" __attribute__((visibility("default"))) AudioComponentPlugInInterface* name( \
      const AudioComponentDescription* desc) {                                          \
    return ::vorlano::factory<Traits>(desc);                                            \
  }
