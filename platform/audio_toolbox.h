// The in-process audio component calls: a registry of component factories, instances made from
// them, the AudioUnit and MusicDevice calls that reach an instance only through the entry table its
// interface's Lookup returns, and the parameter-event listener that editors and the bridge use.
//
// Components. AudioComponentRegister adds a factory to the process's registry (the registry keeps
// every component, and a retained reference to its name, for the life of the module). Components
// are found by description: a zero type, subtype or manufacturer matches anything, the flags match
// where componentFlagsMask says so, and a component registered with kAudioComponentFlag_Unsearchable
// is found only by a search that names type, subtype and manufacturer (all three non-zero).
//
// Instances. An AudioComponentInstance is not a pointer to memory: it is a slot index and a
// generation number packed into a pointer-sized value. The slots are a fixed table of atomics (room
// for kAudioComponentMaxInstances live instances per module). Every call decodes the handle, counts
// itself into the slot's in-flight counter and compares the slot's live generation with the
// handle's; a disposed or never-valid handle therefore fails with
// kAudioComponentErr_InstanceInvalidated instead of touching freed memory, also after its slot has
// been reused. Dispose first retires the generation (new calls fail), then waits for calls in flight
// to leave, then calls the component's Close. A call costs two atomic increments and a load: no lock,
// no allocation, no system call, which is what the real-time calls (AudioUnitRender,
// AudioUnitGetParameter, AudioUnitSetParameter, MusicDeviceMIDIEvent) need. An instance must not be
// disposed from inside one of its own calls (dispose would wait for itself).
//
// Entry points. The component's Lookup(selector) returns an AudioComponentMethod that really has the
// concrete type named below for that selector; the AudioUnitEntryFor trait ties each selector to its
// type so that component tables and these calls cannot disagree. A null Lookup result makes the call
// return badComponentSelector. Argument checks are the component's: these calls pass everything on.
//
// Threads. Registry and instance creation and disposal: any thread, internally locked. The AudioUnit
// and MusicDevice calls: any thread the component allows (render on the audio thread).
//
// Parameter-event listeners. A listener delivers the events it registered for to its block on its
// dispatch queue, asynchronously and in the order they were sent. Value changes to one parameter
// that arrive within `valueChangeGranularity` seconds of a value change still waiting for delivery
// are merged into it (the newest value wins); gesture and property events are never merged, and no
// value is moved across one. A listener that has delivered recently waits until
// `notificationInterval` seconds have passed before delivering again, which gathers fast drags into
// fewer deliveries. The sending listener and listeners registered with the sending object do not
// receive their own event. After AUListenerDispose returns, no block of that listener runs, not even
// one already queued (dispose waits for a block that is running on another thread). The host time
// handed to the block is the monotonic clock in nanoseconds when the event was sent. Listener calls
// may be made from any thread except a real-time one (they lock and allocate).
#pragma once

#include <functional>

#include "platform/audio_types.h"
#include "platform/dispatch.h"

// ---- component registry ---------------------------------------------------------------------------
AudioComponent AudioComponentRegister(const AudioComponentDescription* desc, CFStringRef name,
                                      UInt32 version, AudioComponentFactoryFunction factory);
AudioComponent AudioComponentFindNext(AudioComponent after, const AudioComponentDescription* desc);
UInt32 AudioComponentCount(const AudioComponentDescription* desc);
// The name is retained for the caller, who releases it.
OSStatus AudioComponentCopyName(AudioComponent component, CFStringRef* outName);
OSStatus AudioComponentGetDescription(AudioComponent component, AudioComponentDescription* outDesc);
OSStatus AudioComponentGetVersion(AudioComponent component, UInt32* outVersion);

// ---- instances ----------------------------------------------------------------------------------------
constexpr unsigned kAudioComponentMaxInstances = 1024;

// Calls the factory with the component's description, then the interface's Open. A factory that
// returns null gives kAudioUnitErr_FailedInitialization; an Open that fails is answered with Close
// and its status is returned. *outInstance is null on every failure.
OSStatus AudioComponentInstanceNew(AudioComponent component, AudioComponentInstance* outInstance);
// Calls Close once and frees the slot; a dead handle gives kAudioComponentErr_InstanceInvalidated.
OSStatus AudioComponentInstanceDispose(AudioComponentInstance instance);
// Null for a dead handle. Also valid inside the component's Open.
AudioComponent AudioComponentInstanceGetComponent(AudioComponentInstance instance) noexcept;

// ---- entry-point types ----------------------------------------------------------------------------------
using AudioUnitInitializeEntry = OSStatus (*)(void* self);
using AudioUnitUninitializeEntry = OSStatus (*)(void* self);
using AudioUnitGetPropertyInfoEntry = OSStatus (*)(void* self, AudioUnitPropertyID id,
                                                   AudioUnitScope scope, AudioUnitElement element,
                                                   UInt32* outDataSize, Boolean* outWritable);
using AudioUnitGetPropertyEntry = OSStatus (*)(void* self, AudioUnitPropertyID id,
                                               AudioUnitScope scope, AudioUnitElement element,
                                               void* outData, UInt32* ioDataSize);
using AudioUnitSetPropertyEntry = OSStatus (*)(void* self, AudioUnitPropertyID id,
                                               AudioUnitScope scope, AudioUnitElement element,
                                               const void* inData, UInt32 inDataSize);
using AudioUnitGetParameterEntry = OSStatus (*)(void* self, AudioUnitParameterID id,
                                                AudioUnitScope scope, AudioUnitElement element,
                                                AudioUnitParameterValue* outValue);
using AudioUnitSetParameterEntry = OSStatus (*)(void* self, AudioUnitParameterID id,
                                                AudioUnitScope scope, AudioUnitElement element,
                                                AudioUnitParameterValue value, UInt32 bufferOffset);
using AudioUnitResetEntry = OSStatus (*)(void* self, AudioUnitScope scope, AudioUnitElement element);
using AudioUnitAddPropertyListenerEntry = OSStatus (*)(void* self, AudioUnitPropertyID id,
                                                       AudioUnitPropertyListenerProc proc,
                                                       void* refCon);
using AudioUnitRemovePropertyListenerEntry = OSStatus (*)(void* self, AudioUnitPropertyID id,
                                                          AudioUnitPropertyListenerProc proc);
using AudioUnitRemovePropertyListenerWithUserDataEntry =
    OSStatus (*)(void* self, AudioUnitPropertyID id, AudioUnitPropertyListenerProc proc,
                 void* refCon);
using AudioUnitRenderEntry = OSStatus (*)(void* self, AudioUnitRenderActionFlags* ioActionFlags,
                                          const AudioTimeStamp* inTimeStamp, UInt32 inBusNumber,
                                          UInt32 inNumberFrames, AudioBufferList* ioData);
using AudioUnitAddRenderNotifyEntry = OSStatus (*)(void* self, AURenderCallback proc, void* refCon);
using AudioUnitRemoveRenderNotifyEntry = OSStatus (*)(void* self, AURenderCallback proc,
                                                      void* refCon);
using AudioUnitScheduleParametersEntry = OSStatus (*)(void* self,
                                                      const AudioUnitParameterEvent* events,
                                                      UInt32 count);
using MusicDeviceMIDIEventEntry = OSStatus (*)(void* self, UInt32 status, UInt32 data1, UInt32 data2,
                                               UInt32 offsetSampleFrame);
using MusicDeviceSysExEntry = OSStatus (*)(void* self, const UInt8* data, UInt32 length);
using MusicDeviceStartNoteEntry = OSStatus (*)(void* self, MusicDeviceInstrumentID instrument,
                                               MusicDeviceGroupID group, NoteInstanceID* outNoteID,
                                               UInt32 offsetSampleFrame,
                                               const MusicDeviceNoteParams* params);
using MusicDeviceStopNoteEntry = OSStatus (*)(void* self, MusicDeviceGroupID group,
                                              NoteInstanceID noteID, UInt32 offsetSampleFrame);

// The entry type behind each selector.
template <SInt16 Selector>
struct AudioUnitEntryFor;
#define VORLANO_AU_ENTRY(selector, entry) \
  template <>                             \
  struct AudioUnitEntryFor<selector> {    \
    using type = entry;                   \
  }
VORLANO_AU_ENTRY(kAudioUnitInitializeSelect, AudioUnitInitializeEntry);
VORLANO_AU_ENTRY(kAudioUnitUninitializeSelect, AudioUnitUninitializeEntry);
VORLANO_AU_ENTRY(kAudioUnitGetPropertyInfoSelect, AudioUnitGetPropertyInfoEntry);
VORLANO_AU_ENTRY(kAudioUnitGetPropertySelect, AudioUnitGetPropertyEntry);
VORLANO_AU_ENTRY(kAudioUnitSetPropertySelect, AudioUnitSetPropertyEntry);
VORLANO_AU_ENTRY(kAudioUnitGetParameterSelect, AudioUnitGetParameterEntry);
VORLANO_AU_ENTRY(kAudioUnitSetParameterSelect, AudioUnitSetParameterEntry);
VORLANO_AU_ENTRY(kAudioUnitResetSelect, AudioUnitResetEntry);
VORLANO_AU_ENTRY(kAudioUnitAddPropertyListenerSelect, AudioUnitAddPropertyListenerEntry);
VORLANO_AU_ENTRY(kAudioUnitRemovePropertyListenerSelect, AudioUnitRemovePropertyListenerEntry);
VORLANO_AU_ENTRY(kAudioUnitRenderSelect, AudioUnitRenderEntry);
VORLANO_AU_ENTRY(kAudioUnitAddRenderNotifySelect, AudioUnitAddRenderNotifyEntry);
VORLANO_AU_ENTRY(kAudioUnitRemoveRenderNotifySelect, AudioUnitRemoveRenderNotifyEntry);
VORLANO_AU_ENTRY(kAudioUnitScheduleParametersSelect, AudioUnitScheduleParametersEntry);
VORLANO_AU_ENTRY(kAudioUnitRemovePropertyListenerWithUserDataSelect,
                 AudioUnitRemovePropertyListenerWithUserDataEntry);
VORLANO_AU_ENTRY(kMusicDeviceMIDIEventSelect, MusicDeviceMIDIEventEntry);
VORLANO_AU_ENTRY(kMusicDeviceSysExSelect, MusicDeviceSysExEntry);
VORLANO_AU_ENTRY(kMusicDeviceStartNoteSelect, MusicDeviceStartNoteEntry);
VORLANO_AU_ENTRY(kMusicDeviceStopNoteSelect, MusicDeviceStopNoteEntry);
#undef VORLANO_AU_ENTRY

// A component's Lookup returns audioComponentMethod<selector>(&Entry); the entry must have exactly
// the selector's type, which the compiler checks here.
template <SInt16 Selector>
inline AudioComponentMethod audioComponentMethod(typename AudioUnitEntryFor<Selector>::type entry) noexcept {
  return reinterpret_cast<AudioComponentMethod>(entry);
}
// The way back, for whoever calls an entry it looked up.
template <SInt16 Selector>
inline typename AudioUnitEntryFor<Selector>::type audioUnitEntry(AudioComponentMethod method) noexcept {
  return reinterpret_cast<typename AudioUnitEntryFor<Selector>::type>(method);
}

// ---- AudioUnit calls ----------------------------------------------------------------------------------
OSStatus AudioUnitInitialize(AudioUnit unit) noexcept;
OSStatus AudioUnitUninitialize(AudioUnit unit) noexcept;
OSStatus AudioUnitReset(AudioUnit unit, AudioUnitScope scope, AudioUnitElement element) noexcept;
OSStatus AudioUnitGetPropertyInfo(AudioUnit unit, AudioUnitPropertyID id, AudioUnitScope scope,
                                  AudioUnitElement element, UInt32* outDataSize,
                                  Boolean* outWritable) noexcept;
OSStatus AudioUnitGetProperty(AudioUnit unit, AudioUnitPropertyID id, AudioUnitScope scope,
                              AudioUnitElement element, void* outData, UInt32* ioDataSize) noexcept;
OSStatus AudioUnitSetProperty(AudioUnit unit, AudioUnitPropertyID id, AudioUnitScope scope,
                              AudioUnitElement element, const void* inData,
                              UInt32 inDataSize) noexcept;
OSStatus AudioUnitAddPropertyListener(AudioUnit unit, AudioUnitPropertyID id,
                                      AudioUnitPropertyListenerProc proc, void* refCon) noexcept;
OSStatus AudioUnitRemovePropertyListener(AudioUnit unit, AudioUnitPropertyID id,
                                         AudioUnitPropertyListenerProc proc) noexcept;
OSStatus AudioUnitRemovePropertyListenerWithUserData(AudioUnit unit, AudioUnitPropertyID id,
                                                     AudioUnitPropertyListenerProc proc,
                                                     void* refCon) noexcept;
// Real-time safe (see the header comment).
OSStatus AudioUnitGetParameter(AudioUnit unit, AudioUnitParameterID id, AudioUnitScope scope,
                               AudioUnitElement element, AudioUnitParameterValue* outValue) noexcept;
OSStatus AudioUnitSetParameter(AudioUnit unit, AudioUnitParameterID id, AudioUnitScope scope,
                               AudioUnitElement element, AudioUnitParameterValue value,
                               UInt32 bufferOffset) noexcept;
OSStatus AudioUnitScheduleParameters(AudioUnit unit, const AudioUnitParameterEvent* events,
                                     UInt32 count) noexcept;
// Real-time safe.
OSStatus AudioUnitRender(AudioUnit unit, AudioUnitRenderActionFlags* ioActionFlags,
                         const AudioTimeStamp* inTimeStamp, UInt32 inOutputBusNumber,
                         UInt32 inNumberFrames, AudioBufferList* ioData) noexcept;
OSStatus AudioUnitAddRenderNotify(AudioUnit unit, AURenderCallback proc, void* refCon) noexcept;
OSStatus AudioUnitRemoveRenderNotify(AudioUnit unit, AURenderCallback proc, void* refCon) noexcept;

// ---- MusicDevice calls --------------------------------------------------------------------------------
// Real-time safe.
OSStatus MusicDeviceMIDIEvent(MusicDeviceComponent unit, UInt32 status, UInt32 data1, UInt32 data2,
                              UInt32 offsetSampleFrame) noexcept;
OSStatus MusicDeviceSysEx(MusicDeviceComponent unit, const UInt8* data, UInt32 length) noexcept;
OSStatus MusicDeviceStartNote(MusicDeviceComponent unit, MusicDeviceInstrumentID instrument,
                              MusicDeviceGroupID group, NoteInstanceID* outNoteID,
                              UInt32 offsetSampleFrame, const MusicDeviceNoteParams* params) noexcept;
OSStatus MusicDeviceStopNote(MusicDeviceComponent unit, MusicDeviceGroupID group,
                             NoteInstanceID noteID, UInt32 offsetSampleFrame) noexcept;

// ---- parameter-event listeners ---------------------------------------------------------------------------
struct OpaqueAUEventListener;
using AUEventListenerRef = OpaqueAUEventListener*;
using AUEventListenerBlock = std::function<void(void* inObject, const AudioUnitEvent* inEvent,
                                                UInt64 inEventHostTime,
                                                AudioUnitParameterValue inParameterValue)>;

// kAudio_ParamError for a null out pointer, queue or block, or a negative interval or granularity.
OSStatus AUEventListenerCreateWithDispatchQueue(AUEventListenerRef* outListener,
                                                Float32 notificationInterval,
                                                Float32 valueChangeGranularity,
                                                dispatch_queue_t queue, AUEventListenerBlock block);
// Registers interest in events equal to *event (type, unit, parameter or property, scope, element);
// `object` is handed back to the block. Adding the same pair twice registers it once.
OSStatus AUEventListenerAddEventType(AUEventListenerRef listener, void* object,
                                     const AudioUnitEvent* event);
OSStatus AUEventListenerRemoveEventType(AUEventListenerRef listener, void* object,
                                        const AudioUnitEvent* event);
// Sends an event to every interested listener but the sender. A value-change event carries the
// parameter's current value, read with AudioUnitGetParameter; gesture and property events carry 0.
OSStatus AUEventListenerNotify(AUEventListenerRef sendingListener, void* sendingObject,
                               const AudioUnitEvent* event);
// Sets the parameter with AudioUnitSetParameter and, when that succeeds, sends a value-change event
// carrying the value the component now holds (its clamped value; a value it refused leaves the old
// one). The set's status is returned.
OSStatus AUParameterSet(AUEventListenerRef sendingListener, void* sendingObject,
                        const AudioUnitParameter* parameter, AudioUnitParameterValue value,
                        UInt32 bufferOffset);
OSStatus AUListenerDispose(AUEventListenerRef listener);
