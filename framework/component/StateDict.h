// The component's persistent state as one dictionary: the common keys, the validation on load, and
// what a load changes and notifies.
//
// Runs on the calling host or main thread. A load that matches this plug-in cannot fail past the
// code check; malformed entries are skipped. The render thread may see a mix of old and new values
// while a load writes them one by one.
#pragma once

#include <cstdio>

#include "framework/component/Listeners.h"
#include "framework/component/Parameters.h"

namespace vorlano {

inline void setNumber(CFMutableDictionaryRef dict, CFStringRef key, CFNumberType type,
                      const void* value) {
  CFNumberRef n = CFNumberCreate(kCFAllocatorDefault, type, value);
  if (n == nullptr) return;
  CFDictionarySetValue(dict, key, n);
  CFRelease(n);
}

inline CFStringRef copyParamKey(unsigned index) {
  char key[24];
  std::snprintf(key, sizeof key, "param%u", index);
  return CFStringCreateWithCString(kCFAllocatorDefault, key, kCFStringEncodingUTF8);
}

// A four-character code as the state stores it: the signed reading of the UInt32.
inline bool readCode(CFDictionaryRef dict, CFStringRef key, UInt32 expected, bool& matches) {
  CFTypeRef v = CFDictionaryGetValue(dict, key);
  if (v == nullptr || CFGetTypeID(v) != CFNumberGetTypeID()) return false;
  SInt32 code = 0;
  if (!CFNumberGetValue(static_cast<CFNumberRef>(v), kCFNumberSInt32Type, &code)) return false;
  matches = matches && UInt32(code) == expected;
  return true;
}

template <class T>
CFMutableDictionaryRef saveState(Plugin<T>& p) {
  CFMutableDictionaryRef dict = CFDictionaryCreateMutable(
      kCFAllocatorDefault, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
  if (dict == nullptr) return nullptr;
  const SInt32 version = 0;
  const SInt32 type = SInt32(p.desc.componentType);
  const SInt32 subtype = SInt32(p.desc.componentSubType);
  const SInt32 manufacturer = SInt32(p.desc.componentManufacturer);
  setNumber(dict, CFSTR("version"), kCFNumberSInt32Type, &version);
  setNumber(dict, CFSTR("type"), kCFNumberSInt32Type, &type);
  setNumber(dict, CFSTR("subtype"), kCFNumberSInt32Type, &subtype);
  setNumber(dict, CFSTR("manufacturer"), kCFNumberSInt32Type, &manufacturer);
  {
    AUPreset present = copyPresent(p);
    CFDictionarySetValue(dict, CFSTR("name"),
                         present.presetName != nullptr ? present.presetName : CFSTR("Sem nome"));
    if (present.presetName != nullptr) CFRelease(present.presetName);
  }
  for (int i = 0; i < T::N; ++i) {
    const Float32 value = p.params[i].load();
    CFStringRef key = copyParamKey(unsigned(i));
    if (key == nullptr) continue;
    setNumber(dict, key, kCFNumberFloat32Type, &value);
    CFRelease(key);
  }
  if constexpr (requires { T::saveExtraState(p, dict); }) {
    T::saveExtraState(p, dict);
  }
  return dict;
}

template <class T>
OSStatus loadState(Plugin<T>& p, CFPropertyListRef plist) {
  if (plist == nullptr || CFGetTypeID(plist) != CFDictionaryGetTypeID()) {
    return kAudioUnitErr_InvalidPropertyValue;
  }
  auto dict = static_cast<CFDictionaryRef>(plist);
  bool matches = true;
  if (!readCode(dict, CFSTR("type"), p.desc.componentType, matches) ||
      !readCode(dict, CFSTR("subtype"), p.desc.componentSubType, matches) ||
      !readCode(dict, CFSTR("manufacturer"), p.desc.componentManufacturer, matches) || !matches) {
    return kAudioUnitErr_InvalidPropertyValue;
  }
  if constexpr (requires { T::checkExtraState(p, dict); }) {
    if (OSStatus s = T::checkExtraState(p, dict); s != noErr) return s;
  }
  for (int i = 0; i < T::N; ++i) {
    CFStringRef key = copyParamKey(unsigned(i));
    if (key == nullptr) continue;
    CFTypeRef v = CFDictionaryGetValue(dict, key);
    CFRelease(key);
    if (v == nullptr || CFGetTypeID(v) != CFNumberGetTypeID()) continue;
    Float32 value = 0;
    CFNumberGetValue(static_cast<CFNumberRef>(v), kCFNumberFloat32Type, &value);
    writeParameter(p, AudioUnitParameterID(i), value);
  }
  CFTypeRef name = CFDictionaryGetValue(dict, CFSTR("name"));
  setPresent(p, -1,
             name != nullptr && CFGetTypeID(name) == CFStringGetTypeID()
                 ? static_cast<CFStringRef>(name)
                 : CFSTR("Sem nome"));
  if constexpr (requires { T::loadExtraState(p, dict); }) {
    T::loadExtraState(p, dict);
  }
  notify(p, kAudioUnitProperty_PresentPreset, kAudioUnitScope_Global);
  return noErr;
}

}  // namespace vorlano
