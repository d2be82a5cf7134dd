// The component's property entry points: what each property is (size, scopes, writability), how it
// is read and how it is written, with the checks in the order hosts rely on.
//
// Property calls come from host threads and the editor's main thread. The stream shape (formats,
// maximum frames) changes only while the component is uninitialised.
#pragma once

#include <cmath>
#include <cstring>
#include <span>

#include "framework/component/StateDict.h"
#include "framework/component/StreamRates.h"

namespace vorlano {

// Answers property calls in two steps: describeProperty decides from the ID, scope and element
// whether the property exists and fills this shape, then readProperty or writeProperty moves the
// data. GetPropertyInfo stops after the first step. GetProperty and SetProperty check the caller's
// buffer against the shape's size before going on, so a size declared here has to match the bytes
// that the matching read or write copies. The plug-in's own hooks come first in each step, and the
// standard properties are reached when a hook is absent or answers kNotCustom.
struct PropertyShape {
  UInt32 size = 0;
  bool writable = false;
};

// Returned by a plug-in's custom property hooks for IDs it leaves to the framework.
constexpr OSStatus kNotCustom = 1;

// The shape of a plug-in's own property that lives in the global scope, element 0.
inline OSStatus globalShape(AudioUnitScope scope, AudioUnitElement element, UInt32 size,
                            bool writable, PropertyShape& shape) noexcept {
  // Scope is judged before element, so a call with both wrong reports the scope. The shape is left
  // untouched on either failure.
  if (scope != kAudioUnitScope_Global) return kAudioUnitErr_InvalidScope;
  if (element != 0) return kAudioUnitErr_InvalidElement;
  shape = {size, writable};
  return noErr;
}

// An empty span means the parameter has no value names; describeProperty then reports the
// ParameterValueStrings property as nonexistent for it.
template <class T>
std::span<const CFStringRef> valueNames(AudioUnitParameterID id) {
  if constexpr (requires { T::valueNames(id); }) {
    return T::valueNames(id);
  } else {
    return {};
  }
}

// A plug-in without the hook reports zero latency.
template <class T>
double latencySeconds(Plugin<T>& p) {
  if constexpr (requires { T::latencySeconds(p); }) {
    return T::latencySeconds(p);
  } else {
    return 0.0;
  }
}

template <class T>
std::span<const AUChannelInfo> channelInfos() {
  if constexpr (requires { T::kChannelInfos; }) {
    return std::span<const AUChannelInfo>(T::kChannelInfos);
  } else if constexpr (T::kMode == Mode::Effect) {
    // Each pair is input channels, then output channels: an effect without its own table offers
    // mono to mono and stereo to stereo, an instrument no input and two outputs. The arrays are
    // static because the returned span only points at them and would dangle if they were locals.
    static constexpr AUChannelInfo kDefault[] = {{1, 1}, {2, 2}};
    return kDefault;
  } else {
    static constexpr AUChannelInfo kDefault[] = {{0, 2}};
    return kDefault;
  }
}

// Optional switch of an effect's description: kRunsUnderBypass, for an engine that keeps running
// (its state current) while it outputs the bypassed signal itself, so switching bypass off raises
// no reset (which would only drop what the engine holds).
template <class T>
constexpr bool runsUnderBypass() {
  if constexpr (requires { T::kRunsUnderBypass; }) return T::kRunsUnderBypass;
  return false;
}

// Optional in a plug-in's description: customSetNotifies(id), false for a writable property of its
// own whose write is a command rather than a new value (an editor command queued as MIDI, say),
// which then tells no listener. Every other successful custom write notifies.
template <class T>
bool customSetNotifies(AudioUnitPropertyID id) {
  if constexpr (requires { T::customSetNotifies(id); }) {
    return T::customSetNotifies(id);
  } else {
    return true;
  }
}

inline bool scopeIn(AudioUnitScope scope, bool global, bool input, bool output) {
  return (scope == kAudioUnitScope_Global && global) || (scope == kAudioUnitScope_Input && input) ||
         (scope == kAudioUnitScope_Output && output);
}

// Size and writability of a property, after the ID, scope and element checks.
template <class T>
OSStatus describeProperty(Plugin<T>& p, AudioUnitPropertyID id, AudioUnitScope scope,
                          AudioUnitElement element, PropertyShape& shape) {
  constexpr bool fx = Plugin<T>::kEffect;
  if constexpr (requires { T::customShape(p, id, scope, element, shape); }) {
    // Any answer but kNotCustom is final, errors included, so a plug-in can also replace or refuse
    // a standard property here. kNotCustom is 1, which cannot be mistaken for noErr (0) or for the
    // negative Audio Unit error codes.
    if (OSStatus s = T::customShape(p, id, scope, element, shape); s != kNotCustom) return s;
  }
  // The common check for properties that exist only on element 0: scope first, then element, and
  // the shape is written only when both pass.
  auto need = [&](bool allowed, UInt32 size, bool writable) -> OSStatus {
    if (!allowed) return kAudioUnitErr_InvalidScope;
    if (element != 0) return kAudioUnitErr_InvalidElement;
    shape = {size, writable};
    return noErr;
  };
  const bool global = scope == kAudioUnitScope_Global;
  switch (id) {
    case kAudioUnitProperty_ClassInfo: return need(global, sizeof(CFPropertyListRef), true);
    case kAudioUnitProperty_MakeConnection:
      // Breaking out leads to InvalidProperty, so for an instrument the property does not exist at
      // all, rather than existing in another scope.
      if (!fx) break;
      return need(scope == kAudioUnitScope_Input, sizeof(AudioUnitConnection), true);
    case kAudioUnitProperty_SampleRate: return need(scopeIn(scope, true, fx, true), sizeof(Float64), true);
    case kAudioUnitProperty_ParameterList:
      // Four bytes per parameter ID in the global scope, so 12 parameters give 48 bytes. The input
      // and output scopes succeed with size 0, and readProperty copies nothing for them.
      return need(scopeIn(scope, true, true, true), global ? UInt32(T::N) * 4 : 0, false);
    case kAudioUnitProperty_ParameterInfo:
      // Here the element carries the parameter ID, so the element-0 rule of need() cannot apply.
      // The range check also protects the later read, which indexes T::kParams with this element
      // unchecked.
      if (global && element >= UInt32(T::N)) return kAudioUnitErr_InvalidParameter;
      if (!global) return kAudioUnitErr_InvalidScope;
      shape = {sizeof(AudioUnitParameterInfo), false};
      return noErr;
    case kAudioUnitProperty_StreamFormat:
      return need(scopeIn(scope, true, fx, true), sizeof(AudioStreamBasicDescription), true);
    case kAudioUnitProperty_ElementCount: return need(scopeIn(scope, true, true, true), 4, false);
    case kAudioUnitProperty_Latency: return need(global, sizeof(Float64), false);
    case kAudioUnitProperty_SupportedNumChannels:
      return need(global, UInt32(channelInfos<T>().size_bytes()), false);
    case kAudioUnitProperty_MaximumFramesPerSlice: return need(global, 4, true);
    case kAudioUnitProperty_ParameterValueStrings:
      // The element is again a parameter ID. The range test must stay on the left: it keeps
      // valueNames from being called with an ID outside the table. Because this test precedes the
      // scope test, a parameter without names gives InvalidProperty in every scope.
      if (element >= UInt32(T::N) || valueNames<T>(element).empty()) {
        return kAudioUnitErr_InvalidProperty;
      }
      if (!global) return kAudioUnitErr_InvalidScope;
      shape = {sizeof(CFArrayRef), false};
      return noErr;
    case kAudioUnitProperty_TailTime: return need(global, sizeof(Float64), false);
    case kAudioUnitProperty_BypassEffect:
      if (!fx) break;
      return need(global, 4, true);
    case kAudioUnitProperty_LastRenderError: return need(global, 4, false);
    case kAudioUnitProperty_SetRenderCallback:
      if (!fx) break;
      return need(scope == kAudioUnitScope_Input, sizeof(AURenderCallbackStruct), true);
    case kAudioUnitProperty_FactoryPresets: return need(global, sizeof(CFArrayRef), false);
    case kAudioUnitProperty_HostCallbacks: return need(global, sizeof(HostCallbackInfo), true);
    case kAudioUnitProperty_InPlaceProcessing:
      if (!fx) break;
      return need(global, 4, false);
    case kAudioUnitProperty_CocoaUI: return need(global, sizeof(AudioUnitCocoaViewInfo), false);
    case kAudioUnitProperty_PresentPreset: return need(global, sizeof(AUPreset), true);
    case kMusicDeviceProperty_InstrumentCount:
      if (fx) break;
      return need(global, 4, false);
    default: break;
  }
  return kAudioUnitErr_InvalidProperty;
}

template <class T>
OSStatus GetPropertyInfo(void* self, AudioUnitPropertyID id, AudioUnitScope scope,
                         AudioUnitElement element, UInt32* outDataSize,
                         Boolean* outWritable) noexcept {
  auto& p = *Plugin<T>::from(self);
  PropertyShape shape;
  if (OSStatus s = describeProperty(p, id, scope, element, shape); s != noErr) return s;
  // Either output pointer may be null, so a caller can ask for the size or the writability alone.
  if (outDataSize != nullptr) *outDataSize = shape.size;
  if (outWritable != nullptr) *outWritable = shape.writable;
  return noErr;
}

template <class T>
CFArrayRef copyFactoryPresets(Plugin<T>& p) {
  if constexpr (requires { T::copyFactoryPresets(p); }) {
    return T::copyFactoryPresets(p);
  } else {
    const void* rows[std::size(T::kPresets)];
    for (int i = 0; i < presetCount<T>(); ++i) rows[i] = presetAt<T>(i);
    // Null callbacks make the array hold plain pointers: it neither retains nor frees the rows,
    // which are not CF objects. The default rows live in the constant preset table, so they
    // outlast the array.
    return CFArrayCreate(kCFAllocatorDefault, rows, presetCount<T>(), nullptr);
  }
}

template <class T>
OSStatus copyCocoaUI(AudioUnitCocoaViewInfo& info) {
  CFStringRef ident =
      CFStringCreateWithCString(kCFAllocatorDefault, T::kProduct.bundleIdentifier, kCFStringEncodingUTF8);
  // This lookup returns a borrowed reference, so the bundle is not released here, unlike the
  // identifier string created above it.
  CFBundleRef bundle = ident != nullptr ? CFBundleGetBundleWithIdentifier(ident) : nullptr;
  if (ident != nullptr) CFRelease(ident);
  if (bundle == nullptr) return kAudioUnitErr_InvalidProperty;
  // The URL and the class name come from Copy and Create calls, so whoever reads the property owns
  // both and has to release them.
  info.mCocoaAUViewBundleLocation = CFBundleCopyBundleURL(bundle);
  info.mCocoaAUViewClass[0] =
      CFStringCreateWithCString(kCFAllocatorDefault, T::kProduct.viewFactoryClass, kCFStringEncodingUTF8);
  return noErr;
}

// Relies on GetProperty having run describeProperty and checked the buffer: neither the element
// range nor the room at out is tested again here.
template <class T>
OSStatus readProperty(Plugin<T>& p, AudioUnitPropertyID id, AudioUnitScope scope,
                      AudioUnitElement element, void* out) {
  if constexpr (requires { T::customGet(p, id, scope, element, out); }) {
    if (OSStatus s = T::customGet(p, id, scope, element, out); s != kNotCustom) return s;
  }
  // Copies exactly sizeof value bytes, which is why callers cast to the declared type first: the
  // bypass flag goes out as a 4-byte UInt32, not as a one-byte bool. memcpy also makes no demand
  // on the alignment of the host's buffer.
  auto put = [out](const auto& value) {
    std::memcpy(out, &value, sizeof value);
    return noErr;
  };
  switch (id) {
    case kAudioUnitProperty_ClassInfo: {
      CFPropertyListRef state = saveState(p);
      if (state == nullptr) return kAudio_ParamError;
      return put(state);
    }
    case kAudioUnitProperty_SampleRate:
      if constexpr (Plugin<T>::kEffect) {
        // Only the input scope of an effect has a format of its own; global and output both read
        // outFormat.
        if (scope == kAudioUnitScope_Input) return put(p.fx.inFormat.mSampleRate);
      }
      return put(p.outFormat.mSampleRate);
    case kAudioUnitProperty_ParameterList:
      if (scope == kAudioUnitScope_Global) {
        for (UInt32 i = 0; i < UInt32(T::N); ++i) std::memcpy(static_cast<UInt32*>(out) + i, &i, 4);
      }
      return noErr;
    case kAudioUnitProperty_ParameterInfo: {
      AudioUnitParameterInfo info;
      fillParameterInfo<T>(element, info);
      return put(info);
    }
    case kAudioUnitProperty_StreamFormat:
      if constexpr (Plugin<T>::kEffect) {
        if (scope == kAudioUnitScope_Input) return put(p.fx.inFormat);
      }
      return put(p.outFormat);
    case kAudioUnitProperty_ElementCount:
      // One element in each scope, except the input scope of an instrument, which has 0.
      return put(UInt32(!Plugin<T>::kEffect && scope == kAudioUnitScope_Input ? 0 : 1));
    case kAudioUnitProperty_Latency: return put(Float64(latencySeconds(p)));
    case kAudioUnitProperty_SupportedNumChannels: {
      auto infos = channelInfos<T>();
      std::memcpy(out, infos.data(), infos.size_bytes());
      return noErr;
    }
    case kAudioUnitProperty_MaximumFramesPerSlice: return put(p.maxFrames);
    case kAudioUnitProperty_ParameterValueStrings: {
      auto names = valueNames<T>(element);
      // The type callbacks make the array retain each name, so it stays valid independently of the
      // span. The caller receives the created array and owns it.
      CFArrayRef array = CFArrayCreate(kCFAllocatorDefault, reinterpret_cast<const void**>(
                                           const_cast<CFStringRef*>(names.data())),
                                       CFIndex(names.size()), &kCFTypeArrayCallBacks);
      return put(array);
    }
    case kAudioUnitProperty_TailTime: return put(Float64(T::tailSeconds(p)));
    // Reading clears the error in the same atomic step, so an error is reported once and one
    // stored by another thread in between is not lost. A second read with no new error gives 0.
    case kAudioUnitProperty_LastRenderError: return put(p.lastError.exchange(0));
    case kAudioUnitProperty_FactoryPresets: return put(copyFactoryPresets(p));
    case kAudioUnitProperty_HostCallbacks: return put(p.hostCallbacks);
    case kAudioUnitProperty_CocoaUI: {
      AudioUnitCocoaViewInfo info{};
      if (OSStatus s = copyCocoaUI<T>(info); s != noErr) return s;
      return put(info);
    }
    // copyPresent retains the name under the record's mutex, so a preset change on another thread
    // cannot free it while the host uses it; the host owes the release.
    case kAudioUnitProperty_PresentPreset: return put(copyPresent(p));
    case kMusicDeviceProperty_InstrumentCount: return put(UInt32(0));
    default: break;
  }
  // The effect members have to stay behind if constexpr: in an instrument p.fx is the empty
  // NoMembers, and naming these fields would not compile.
  if constexpr (Plugin<T>::kEffect) {
    switch (id) {
      case kAudioUnitProperty_MakeConnection: return put(p.fx.connection);
      case kAudioUnitProperty_BypassEffect: return put(UInt32(p.fx.bypass.load() ? 1 : 0));
      case kAudioUnitProperty_SetRenderCallback: return put(p.fx.inputCallback);
      case kAudioUnitProperty_InPlaceProcessing: return put(UInt32(0));
      default: break;
    }
  }
  return kAudioUnitErr_InvalidProperty;
}

template <class T>
OSStatus GetProperty(void* self, AudioUnitPropertyID id, AudioUnitScope scope,
                     AudioUnitElement element, void* outData, UInt32* ioDataSize) noexcept {
  auto& p = *Plugin<T>::from(self);
  try {
    PropertyShape shape;
    if (OSStatus s = describeProperty(p, id, scope, element, shape); s != noErr) return s;
    if (ioDataSize == nullptr) return kAudio_ParamError;
    // A null buffer turns the call into a size query, which succeeds without reading the property.
    if (outData == nullptr) {
      *ioDataSize = shape.size;
      return noErr;
    }
    // A larger buffer is accepted and the size is cut to what is written; with a 4-byte property,
    // 16 comes back as 4.
    if (*ioDataSize < shape.size) return kAudioUnitErr_InvalidPropertyValue;
    *ioDataSize = shape.size;
    return readProperty(p, id, scope, element, outData);
  } catch (...) {
    // The function is noexcept, so an exception leaving the body, such as a failed allocation,
    // would end the host process; it becomes an error code instead.
    return kAudio_ParamError;
  }
}

constexpr UInt32 kCanonicalFormatFlags =
    kAudioFormatFlagIsFloat | kAudioFormatFlagIsPacked | kAudioFormatFlagIsNonInterleaved;

inline AudioStreamBasicDescription canonicalFormat(Float64 rate, UInt32 channels) {
  AudioStreamBasicDescription f{};
  f.mSampleRate = rate;
  f.mFormatID = kAudioFormatLinearPCM;
  f.mFormatFlags = kCanonicalFormatFlags;
  // Bytes per packet and per frame stay 4 for stereo too: the format is non-interleaved, so each
  // buffer holds one 32-bit float channel.
  f.mBytesPerPacket = 4;
  f.mFramesPerPacket = 1;
  f.mBytesPerFrame = 4;
  f.mChannelsPerFrame = channels;
  f.mBitsPerChannel = 32;
  return f;
}

// SampleRate and StreamFormat writes: both change the target format of the scope.
template <class T>
OSStatus writeFormat(Plugin<T>& p, AudioUnitPropertyID id, AudioUnitScope scope, const void* in) {
  // Global and output writes both land in outFormat. An effect's input format is separate, and
  // changing one does not change the other.
  AudioStreamBasicDescription* target = &p.outFormat;
  if constexpr (Plugin<T>::kEffect) {
    if (scope == kAudioUnitScope_Input) target = &p.fx.inFormat;
  }
  Float64 rate = 0;
  // A SampleRate write carries no channel count, so the present one is kept.
  UInt32 channels = target->mChannelsPerFrame;
  if (id == kAudioUnitProperty_StreamFormat) {
    AudioStreamBasicDescription f;
    std::memcpy(&f, in, sizeof f);
    const bool channelsOk = Plugin<T>::kEffect ? (f.mChannelsPerFrame == 1 || f.mChannelsPerFrame == 2)
                                               : f.mChannelsPerFrame == 2;
    // Flag bits outside the mask are ignored, as are the packet fields. None of them reach the
    // record, because the stored format is rebuilt by canonicalFormat from rate and channels
    // alone.
    if (f.mFormatID != kAudioFormatLinearPCM || (f.mFormatFlags & 0x23u) != 0x21u ||
        f.mBitsPerChannel != 32 || f.mBytesPerFrame != 4 || !channelsOk) {
      return kAudioUnitErr_FormatNotSupported;
    }
    rate = f.mSampleRate;
    channels = f.mChannelsPerFrame;
  } else {
    std::memcpy(&rate, in, sizeof rate);
  }
  if (!streamRateSupported(rate)) return kAudioUnitErr_FormatNotSupported;
  // This comes before the initialized test so that a host may repeat the present format at any
  // time: with 48000 Hz stereo stored, writing it again succeeds silently, while 44100 Hz on an
  // initialized component fails.
  if (rate == target->mSampleRate && channels == target->mChannelsPerFrame) return noErr;
  if (p.initialized.load()) return kAudioUnitErr_Initialized;
  *target = canonicalFormat(rate, channels);
  notify(p, kAudioUnitProperty_StreamFormat, scope);
  // A rate write announces both properties; a StreamFormat write announces only StreamFormat, even
  // when the rate changed.
  if (id == kAudioUnitProperty_SampleRate) notify(p, kAudioUnitProperty_SampleRate, scope);
  return noErr;
}

template <class T>
OSStatus writeProperty(Plugin<T>& p, AudioUnitPropertyID id, AudioUnitScope scope,
                       AudioUnitElement element, const void* in, UInt32 size) {
  if constexpr (requires { T::customSet(p, id, scope, element, in, size); }) {
    if (OSStatus s = T::customSet(p, id, scope, element, in, size); s != kNotCustom) {
      if (s == noErr && customSetNotifies<T>(id)) notify(p, id, scope);
      return s;
    }
  }
  switch (id) {
    case kAudioUnitProperty_ClassInfo: {
      CFPropertyListRef plist;
      std::memcpy(&plist, in, sizeof plist);
      return loadState(p, plist);
    }
    case kAudioUnitProperty_SampleRate:
    case kAudioUnitProperty_StreamFormat: return writeFormat(p, id, scope, in);
    case kAudioUnitProperty_MaximumFramesPerSlice: {
      UInt32 frames;
      std::memcpy(&frames, in, sizeof frames);
      // As with formats, repeating the present value succeeds even while initialized and tells no
      // listener. The initialized test precedes the zero test, so a zero sent then reports
      // Initialized.
      if (frames == p.maxFrames) return noErr;
      if (p.initialized.load()) return kAudioUnitErr_Initialized;
      if (frames == 0) return kAudioUnitErr_InvalidPropertyValue;
      p.maxFrames = frames;
      notify(p, id, scope);
      return noErr;
    }
    case kAudioUnitProperty_PresentPreset: {
      AUPreset wanted;
      std::memcpy(&wanted, in, sizeof wanted);
      if (OSStatus s = setPresentPreset(p, wanted); s != noErr) return s;
      // setPresentPreset notifies nobody itself, so the listeners learn of the change here, after
      // the values and the name are in place.
      notify(p, id, scope);
      return noErr;
    }
    default: break;
  }
  if constexpr (Plugin<T>::kEffect) {
    switch (id) {
      case kAudioUnitProperty_MakeConnection:
        std::memcpy(&p.fx.connection, in, sizeof p.fx.connection);
        // An effect has one input source, and the latest write wins: a connection drops the
        // callback, and setting a callback drops the connection.
        p.fx.inputCallback.inputProc = nullptr;
        notify(p, id, scope);
        return noErr;
      case kAudioUnitProperty_SetRenderCallback:
        std::memcpy(&p.fx.inputCallback, in, sizeof p.fx.inputCallback);
        p.fx.connection.sourceAudioUnit = nullptr;
        notify(p, id, scope);
        return noErr;
      case kAudioUnitProperty_BypassEffect: {
        UInt32 value;
        std::memcpy(&value, in, sizeof value);
        const bool was = p.fx.bypass.exchange(value != 0);
        // Only a change from on to off requests a reset; writing 0 when bypass is already off does
        // not. The exchange yields the old value atomically, so two simultaneous writes of 0
        // cannot both see the change.
        if (was && value == 0 && !runsUnderBypass<T>()) p.resetPending.exchange(true);
        notify(p, id, scope);
        return noErr;
      }
      default: break;
    }
  }
  // Reached by a property declared writable that neither the plug-in's hook nor the cases above
  // handled.
  return kAudioUnitErr_PropertyNotWritable;
}

template <class T>
OSStatus SetProperty(void* self, AudioUnitPropertyID id, AudioUnitScope scope,
                     AudioUnitElement element, const void* inData, UInt32 inDataSize) noexcept {
  auto& p = *Plugin<T>::from(self);
  try {
    PropertyShape shape;
    if (OSStatus s = describeProperty(p, id, scope, element, shape); s != noErr) return s;
    if (!shape.writable) return kAudioUnitErr_PropertyNotWritable;
    // Handled before the size check because a shorter structure is accepted: missing trailing
    // fields stay null. On a 64-bit system the structure has 40 bytes, so a 32-byte write leaves
    // the last procedure null. Null data clears all the callbacks, and listeners are not told.
    if (id == kAudioUnitProperty_HostCallbacks) {
      HostCallbackInfo info{};
      if (inData != nullptr) {
        std::memcpy(&info, inData, inDataSize < sizeof info ? inDataSize : sizeof info);
      }
      p.hostCallbacks = info;
      return noErr;
    }
    // Extra bytes are allowed. The full size is passed on for the plug-in's customSet, while the
    // standard writes copy only their fixed type.
    if (inData == nullptr || inDataSize < shape.size) return kAudioUnitErr_InvalidPropertyValue;
    return writeProperty(p, id, scope, element, inData, inDataSize);
  } catch (...) {
    return kAudio_ParamError;
  }
}

}  // namespace vorlano
