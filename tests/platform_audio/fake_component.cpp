/*
 * Builds AudioUnit components whose behaviour is simple enough for a test to predict and whose
 * record shows what reached them. A factory goes through make, which allocates a Unit and hands
 * out its interface head; that same address later comes back to Open, Close and the entries as
 * their untyped first argument. Open lists the record in gLive, where unitOf finds it by instance
 * handle, and Close unlists and frees it. In between, a lookup function maps selectors to entries,
 * and each entry notes its selector and arguments before it does anything else, so a refused call
 * is recorded too.
 */
#include "tests/platform_audio/fake_component.h"

#include <cmath>
#include <mutex>
#include <vector>

#include "platform/cf.h"

namespace fake {

// Counts attempts, so an Open that fails is included.
std::atomic<int> gOpens{0};
std::atomic<int> gCloses{0};
std::atomic<int> gFactoryCalls{0};
// Written by make when it is given a description. nullFactory leaves it alone, so after that
// factory it still holds the description of an earlier call.
AudioComponentDescription gLastFactoryDesc{};

namespace {

// The cast is valid because make hands out the address of iface, the first member of Unit, which
// is also the address of the Unit. Moving iface further down the record would break every entry.
Unit* self(void* s) { return static_cast<Unit*>(s); }

// Which record stands behind which live instance, for unitOf.
std::mutex gLiveMutex;
// Pointers only; each record is owned by its instance and freed in Close. Records whose Open
// failed never get in here.
std::vector<Unit*> gLive;

// Replaces the previous record, so only the latest call can be examined. The argument list lives
// on the caller's stack and is copied into the fixed array, which keeps the real-time entries free
// of allocation. A list may hold at most six values, the size of lastArgs; the longest ones here
// hold five.
void note(void* s, SInt16 selector, std::initializer_list<UInt64> args) {
  Unit* u = self(s);
  u->lastSelector = selector;
  u->lastArgCount = 0;
  for (UInt64 a : args) u->lastArgs[u->lastArgCount++] = a;
}

// Turns a pointer into the number stored in lastArgs. The pointer is not followed, so a null one
// is recorded as 0.
template <class P>
UInt64 bits(P* p) {
  return UInt64(reinterpret_cast<uintptr_t>(p));
}
// For function pointers, such as listeners and render callbacks. Both templates match those, and
// overload resolution picks this more specialised one.
template <class R, class... A>
UInt64 bits(R (*f)(A...)) {
  return UInt64(reinterpret_cast<uintptr_t>(f));
}

// Asking for the component while still inside Open lets a test check that the handle already
// resolves at this point. The handle is stored before the record is listed, because unitOf
// compares it.
OSStatus Open(void* s, AudioComponentInstance instance) {
  self(s)->instance = instance;
  self(s)->componentSeenInOpen = AudioComponentInstanceGetComponent(instance);
  ++gOpens;
  std::lock_guard lock(gLiveMutex);
  gLive.push_back(self(s));
  return noErr;
}

// Neither stores the handle nor lists the record, so unitOf cannot find it. The record still
// exists after the failure and is freed only when Close is called on it.
OSStatus FailingOpen(void*, AudioComponentInstance) {
  ++gOpens;
  return kOpenFailure;
}

// The record is unlisted before it is deleted, so unitOf never reads a freed one. For a record
// that was never listed, as after FailingOpen, the erase finds nothing and the delete still runs.
OSStatus Close(void* s) {
  ++gCloses;
  {
    std::lock_guard lock(gLiveMutex);
    std::erase(gLive, self(s));
  }
  delete self(s);
  return noErr;
}

OSStatus Initialize(void* s) {
  note(s, kAudioUnitInitializeSelect, {});
  return noErr;
}
OSStatus Uninitialize(void* s) {
  note(s, kAudioUnitUninitializeSelect, {});
  return noErr;
}
OSStatus GetPropertyInfo(void* s, AudioUnitPropertyID id, AudioUnitScope scope,
                         AudioUnitElement element, UInt32* size, Boolean* writable) {
  note(s, kAudioUnitGetPropertyInfoSelect, {id, scope, element, bits(size), bits(writable)});
  if (id != kFakeProperty) return kAudioUnitErr_InvalidProperty;
  if (size) *size = sizeof(UInt32);
  if (writable) *writable = 1;
  return noErr;
}
OSStatus GetProperty(void* s, AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element,
                     void* data, UInt32* size) {
  note(s, kAudioUnitGetPropertySelect, {id, scope, element, bits(data), bits(size)});
  if (id != kFakeProperty) return kAudioUnitErr_InvalidProperty;
  // With no data pointer, no size, or fewer than four bytes of room, nothing is written and the
  // call still returns noErr.
  if (data && size && *size >= sizeof(UInt32)) *static_cast<UInt32*>(data) = self(s)->property;
  return noErr;
}
OSStatus SetProperty(void* s, AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element,
                     const void* data, UInt32 size) {
  note(s, kAudioUnitSetPropertySelect, {id, scope, element, bits(data), size});
  if (id != kFakeProperty) return kAudioUnitErr_InvalidProperty;
  self(s)->property = *static_cast<const UInt32*>(data);
  return noErr;
}
OSStatus GetParameter(void* s, AudioUnitParameterID id, AudioUnitScope scope,
                      AudioUnitElement element, AudioUnitParameterValue* out) {
  note(s, kAudioUnitGetParameterSelect, {id, scope, element, bits(out)});
  // Valid ids are 0 to 3; id 4 is refused and leaves the output untouched.
  if (id >= kParamCount) return kAudioUnitErr_InvalidParameter;
  *out = self(s)->params[id].load();
  return noErr;
}
OSStatus SetParameter(void* s, AudioUnitParameterID id, AudioUnitScope scope,
                      AudioUnitElement element, AudioUnitParameterValue value, UInt32 offset) {
  // The value is left out of the record, since the arguments are kept as integers; its effect
  // shows in params instead.
  note(s, kAudioUnitSetParameterSelect, {id, scope, element, offset});
  if (id >= kParamCount) return kAudioUnitErr_InvalidParameter;
  // 1.5 is stored as 1 and -0.2 as 0. A NaN or infinity keeps the old value, yet the call returns
  // noErr.
  if (std::isfinite(value)) self(s)->params[id].store(std::fmin(std::fmax(value, 0.0f), 1.0f));
  return noErr;
}
OSStatus Reset(void* s, AudioUnitScope scope, AudioUnitElement element) {
  note(s, kAudioUnitResetSelect, {scope, element});
  return noErr;
}
OSStatus AddPropListener(void* s, AudioUnitPropertyID id, AudioUnitPropertyListenerProc proc,
                         void* refCon) {
  note(s, kAudioUnitAddPropertyListenerSelect, {id, bits(proc), bits(refCon)});
  return noErr;
}
OSStatus RemovePropListener(void* s, AudioUnitPropertyID id, AudioUnitPropertyListenerProc proc) {
  note(s, kAudioUnitRemovePropertyListenerSelect, {id, bits(proc)});
  return noErr;
}
OSStatus RemovePropListenerUser(void* s, AudioUnitPropertyID id,
                                AudioUnitPropertyListenerProc proc, void* refCon) {
  note(s, kAudioUnitRemovePropertyListenerWithUserDataSelect, {id, bits(proc), bits(refCon)});
  return noErr;
}
// Fills each buffer with the current value of parameter 0, read once so that the whole block has
// one level. Every buffer must have room for the given number of floats, as its byte size is not
// consulted. Flags and time stamp are only recorded, so they may be null.
OSStatus Render(void* s, AudioUnitRenderActionFlags* flags, const AudioTimeStamp* ts, UInt32 bus,
                UInt32 frames, AudioBufferList* data) {
  note(s, kAudioUnitRenderSelect, {bits(flags), bits(ts), bus, frames, bits(data)});
  if (!data) return kAudio_ParamError;
  const float level = self(s)->params[0].load();
  for (UInt32 b = 0; b < data->mNumberBuffers; ++b) {
    auto* out = static_cast<float*>(data->mBuffers[b].mData);
    for (UInt32 i = 0; i < frames; ++i) out[i] = level;
  }
  return noErr;
}
OSStatus AddNotify(void* s, AURenderCallback proc, void* refCon) {
  note(s, kAudioUnitAddRenderNotifySelect, {bits(proc), bits(refCon)});
  return noErr;
}
OSStatus RemoveNotify(void* s, AURenderCallback proc, void* refCon) {
  note(s, kAudioUnitRemoveRenderNotifySelect, {bits(proc), bits(refCon)});
  return noErr;
}
OSStatus ScheduleParameters(void* s, const AudioUnitParameterEvent* events, UInt32 count) {
  note(s, kAudioUnitScheduleParametersSelect, {bits(events), count});
  return noErr;
}
OSStatus MIDIEvent(void* s, UInt32 status, UInt32 data1, UInt32 data2, UInt32 offset) {
  note(s, kMusicDeviceMIDIEventSelect, {status, data1, data2, offset});
  return noErr;
}
OSStatus SysEx(void* s, const UInt8* data, UInt32 length) {
  note(s, kMusicDeviceSysExSelect, {bits(data), length});
  return noErr;
}
OSStatus StartNote(void* s, MusicDeviceInstrumentID instrument, MusicDeviceGroupID group,
                   NoteInstanceID* outNote, UInt32 offset, const MusicDeviceNoteParams* params) {
  note(s, kMusicDeviceStartNoteSelect, {instrument, group, bits(outNote), offset, bits(params)});
  // The note id is the pitch cut to an integer, so pitch 64.0 answers 64 and a caller can tell
  // that the result came from here.
  if (outNote && params) *outNote = NoteInstanceID(params->mPitch);
  return noErr;
}
OSStatus StopNote(void* s, MusicDeviceGroupID group, NoteInstanceID noteID, UInt32 offset) {
  note(s, kMusicDeviceStopNoteSelect, {group, noteID, offset});
  return noErr;
}

// The selector is repeated as the template argument of audioComponentMethod, so a new entry needs
// the same constant in both places.
AudioComponentMethod fullLookup(SInt16 selector) {
  switch (selector) {
    case kAudioUnitInitializeSelect: return audioComponentMethod<kAudioUnitInitializeSelect>(Initialize);
    case kAudioUnitUninitializeSelect: return audioComponentMethod<kAudioUnitUninitializeSelect>(Uninitialize);
    case kAudioUnitGetPropertyInfoSelect: return audioComponentMethod<kAudioUnitGetPropertyInfoSelect>(GetPropertyInfo);
    case kAudioUnitGetPropertySelect: return audioComponentMethod<kAudioUnitGetPropertySelect>(GetProperty);
    case kAudioUnitSetPropertySelect: return audioComponentMethod<kAudioUnitSetPropertySelect>(SetProperty);
    case kAudioUnitGetParameterSelect: return audioComponentMethod<kAudioUnitGetParameterSelect>(GetParameter);
    case kAudioUnitSetParameterSelect: return audioComponentMethod<kAudioUnitSetParameterSelect>(SetParameter);
    case kAudioUnitResetSelect: return audioComponentMethod<kAudioUnitResetSelect>(Reset);
    case kAudioUnitAddPropertyListenerSelect: return audioComponentMethod<kAudioUnitAddPropertyListenerSelect>(AddPropListener);
    case kAudioUnitRemovePropertyListenerSelect: return audioComponentMethod<kAudioUnitRemovePropertyListenerSelect>(RemovePropListener);
    case kAudioUnitRenderSelect: return audioComponentMethod<kAudioUnitRenderSelect>(Render);
    case kAudioUnitAddRenderNotifySelect: return audioComponentMethod<kAudioUnitAddRenderNotifySelect>(AddNotify);
    case kAudioUnitRemoveRenderNotifySelect: return audioComponentMethod<kAudioUnitRemoveRenderNotifySelect>(RemoveNotify);
    case kAudioUnitScheduleParametersSelect: return audioComponentMethod<kAudioUnitScheduleParametersSelect>(ScheduleParameters);
    case kAudioUnitRemovePropertyListenerWithUserDataSelect: return audioComponentMethod<kAudioUnitRemovePropertyListenerWithUserDataSelect>(RemovePropListenerUser);
    case kMusicDeviceMIDIEventSelect: return audioComponentMethod<kMusicDeviceMIDIEventSelect>(MIDIEvent);
    case kMusicDeviceSysExSelect: return audioComponentMethod<kMusicDeviceSysExSelect>(SysEx);
    case kMusicDeviceStartNoteSelect: return audioComponentMethod<kMusicDeviceStartNoteSelect>(StartNote);
    case kMusicDeviceStopNoteSelect: return audioComponentMethod<kMusicDeviceStopNoteSelect>(StopNote);
    default: return nullptr;
  }
}

// Four selectors share the entries of fullLookup; for the rest the null answer says that the
// component has no such method.
AudioComponentMethod partialLookup(SInt16 selector) {
  switch (selector) {
    case kAudioUnitInitializeSelect:
    case kAudioUnitGetParameterSelect:
    case kAudioUnitSetParameterSelect:
    case kAudioUnitRenderSelect: return fullLookup(selector);
    default: return nullptr;
  }
}

// The record allocated here has no other owner than the interface it returns, and Close is what
// frees it. The call is counted even if no description is passed.
AudioComponentPlugInInterface* make(const AudioComponentDescription* desc,
                                    decltype(&Open) open, AudioComponentMethod (*lookup)(SInt16)) {
  ++gFactoryCalls;
  if (desc) gLastFactoryDesc = *desc;
  auto* u = new Unit;
  u->iface = AudioComponentPlugInInterface{open, Close, lookup, nullptr};
  return &u->iface;
}

}  // namespace

AudioComponentPlugInInterface* fullFactory(const AudioComponentDescription* desc) {
  return make(desc, Open, fullLookup);
}
AudioComponentPlugInInterface* partialFactory(const AudioComponentDescription* desc) {
  return make(desc, Open, partialLookup);
}
AudioComponentPlugInInterface* nullFactory(const AudioComponentDescription*) {
  ++gFactoryCalls;
  return nullptr;
}
AudioComponentPlugInInterface* failingOpenFactory(const AudioComponentDescription* desc) {
  return make(desc, FailingOpen, fullLookup);
}

// The subtype counter is atomic and goes up by one per call for the whole process, so two
// descriptions never share a subtype, even when made on different threads.
AudioComponentDescription freshDescription(OSType type, UInt32 flags) {
  static std::atomic<UInt32> next{fourCC("Ts00")};
  return AudioComponentDescription{type, next++, fourCC("Tst1"), flags, 0};
}

// Each call adds a registration and nothing here removes it. The result is null if the component
// cannot be instantiated, for example with nullFactory; otherwise the caller has to dispose of it.
AudioComponentInstance newInstance(AudioComponentFactoryFunction factory) {
  const AudioComponentDescription desc = freshDescription();
  const AudioComponent component =
      AudioComponentRegister(&desc, CFSTR("fake component"), 1, factory);
  AudioComponentInstance instance = nullptr;
  if (AudioComponentInstanceNew(component, &instance) != noErr) return nullptr;
  return instance;
}

// Null for a handle that is disposed or unknown. The lock covers only the search, so the returned
// record must not be used once its instance is disposed of, because Close deletes it.
Unit* unitOf(AudioComponentInstance instance) {
  std::lock_guard lock(gLiveMutex);
  for (Unit* u : gLive)
    if (u->instance == instance) return u;
  return nullptr;
}

}  // namespace fake
