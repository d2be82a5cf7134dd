// Parameter entry points, parameter information and the present preset.
//
// Parameters are atomic floats that any thread may read or write at any time; the present preset is
// guarded by the record's mutex. No writer here notifies listeners or posts parameter events: only
// the platform's parameter-set call used by the editors does that.
#pragma once

#include <cstring>

#include "framework/component/Plugin.h"

namespace vorlano {

// Called after a writer stored a new value, for plug-ins that react to some parameters (for
// example by waking a worker). Optional in the plug-in's description, in one of two forms:
// parameterWritten(p, id), or parameterWritten(p, id, changed) for a plug-in that reacts only when
// the stored value differs from the one it replaced.
template <class T>
void parameterWritten(Plugin<T>& p, AudioUnitParameterID id, bool changed) {
  if constexpr (requires { T::parameterWritten(p, id, changed); }) {
    T::parameterWritten(p, id, changed);
  } else if constexpr (requires { T::parameterWritten(p, id); }) {
    T::parameterWritten(p, id);
  }
}

template <class T>
bool writeParameter(Plugin<T>& p, AudioUnitParameterID id, float value) noexcept {
  bool changed = false;
  const bool stored = applyValueRule(p.params[id], T::kParams[id], value, &changed);
  if (stored) {
    parameterWritten(p, id, changed);
  }
  return stored;
}

template <class T>
OSStatus GetParameter(void* self, AudioUnitParameterID id, AudioUnitScope scope,
                      AudioUnitElement element, AudioUnitParameterValue* out) noexcept {
  auto& p = *Plugin<T>::from(self);
  if (scope != kAudioUnitScope_Global) return kAudioUnitErr_InvalidScope;
  if (element != 0) return kAudioUnitErr_InvalidElement;
  if (id >= UInt32(T::N)) return kAudioUnitErr_InvalidParameter;
  if (out == nullptr) return kAudio_ParamError;
  *out = p.params[id].load();
  return noErr;
}

template <class T>
OSStatus SetParameter(void* self, AudioUnitParameterID id, AudioUnitScope scope,
                      AudioUnitElement element, AudioUnitParameterValue value,
                      UInt32 /*bufferOffset*/) noexcept {
  auto& p = *Plugin<T>::from(self);
  if (scope != kAudioUnitScope_Global) return kAudioUnitErr_InvalidScope;
  if (element != 0) return kAudioUnitErr_InvalidElement;
  if (id >= UInt32(T::N)) return kAudioUnitErr_InvalidParameter;
  writeParameter(p, id, value);
  return noErr;
}

template <class T>
OSStatus ScheduleParameters(void* self, const AudioUnitParameterEvent* events,
                            UInt32 count) noexcept {
  auto& p = *Plugin<T>::from(self);
  if (events == nullptr && count > 0) return kAudio_ParamError;
  for (UInt32 i = 0; i < count; ++i) {
    const AudioUnitParameterEvent& e = events[i];
    if (e.scope != kAudioUnitScope_Global) return kAudioUnitErr_InvalidScope;
    if (e.element != 0) return kAudioUnitErr_InvalidElement;
    if (e.parameter >= UInt32(T::N)) return kAudioUnitErr_InvalidParameter;
    const float value = e.eventType == kParameterEvent_Immediate ? e.eventValues.immediate.value
                                                                  : e.eventValues.ramp.endValue;
    writeParameter(p, e.parameter, value);
  }
  return noErr;
}

// Retains the new name, releases the old one and stores both. Notifies nobody: its callers do.
template <class T>
void setPresent(Plugin<T>& p, SInt32 number, CFStringRef name) {
  std::lock_guard lock(p.mutex);
  if (name != nullptr) CFRetain(name);
  if (p.present.presetName != nullptr) CFRelease(p.present.presetName);
  p.present.presetNumber = number;
  p.present.presetName = name;
}

// The present preset with its name retained for the caller.
template <class T>
AUPreset copyPresent(Plugin<T>& p) {
  std::lock_guard lock(p.mutex);
  AUPreset copy = p.present;
  if (copy.presetName != nullptr) CFRetain(copy.presetName);
  return copy;
}

template <class T>
void fillParameterInfo(AudioUnitParameterID id, AudioUnitParameterInfo& info) {
  const ParamDef& row = T::kParams[id];
  std::memset(&info, 0, sizeof info);
  CFStringGetCString(row.cfNameString, info.name, sizeof info.name, kCFStringEncodingUTF8);
  info.cfNameString = row.cfNameString;
  info.unit = row.unit;
  info.minValue = row.minValue;
  info.maxValue = row.maxValue;
  info.defaultValue = row.defaultValue;
  info.flags = kAudioUnitParameterFlag_IsReadable | kAudioUnitParameterFlag_IsWritable |
               kAudioUnitParameterFlag_HasCFNameString;
  if (T::kRowFlags) info.flags |= row.flags;
  if (T::highResolution(id)) info.flags |= kAudioUnitParameterFlag_IsHighResolution;
}

// The factory presets a plug-in hands out: its table, unless it builds its list at run time.
template <class T>
int presetCount() {
  return int(std::size(T::kPresets));
}

template <class T>
const AUPreset* presetAt(int index) {
  return &T::kPresets[index].auPreset;
}

// Sets the present preset from a host's AUPreset. A negative number only renames; a factory number
// applies that row's values first.
template <class T>
OSStatus setPresentPreset(Plugin<T>& p, const AUPreset& wanted) {
  if (wanted.presetNumber < 0) {
    if (wanted.presetName == nullptr) return kAudioUnitErr_InvalidPropertyValue;
    setPresent(p, wanted.presetNumber, wanted.presetName);
    return noErr;
  }
  if (wanted.presetNumber >= presetCount<T>()) return kAudioUnitErr_InvalidPropertyValue;
  if constexpr (requires { T::applyPreset(p, wanted.presetNumber); }) {
    T::applyPreset(p, wanted.presetNumber);
  } else {
    const auto& row = T::kPresets[wanted.presetNumber];
    for (int i = 0; i < T::N; ++i) {
      writeParameter(p, AudioUnitParameterID(i), row.values[i]);
    }
    setPresent(p, wanted.presetNumber, row.auPreset.presetName);
  }
  return noErr;
}

}  // namespace vorlano
