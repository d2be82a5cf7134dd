// Instance creation and disposal, and the AudioUnit and MusicDevice calls. Every call reaches the
// component only through its interface's Lookup, with the entry type the selector stands for.
#include "platform/audio/component_registry.h"
#include "platform/audio/instance_table.h"
#include "platform/audio_toolbox.h"

using vorlano::platform::InstanceCall;

namespace {

// Shared path of the AudioUnit and MusicDevice calls below: resolve the handle, look the selector
// up, call the method. Selector is a template argument because it also fixes, at compile time, the
// function type the untyped method is cast to. The arguments are passed on by value and unchecked,
// so null pointers and odd sizes are the component's to judge.
template <SInt16 Selector, class... Args>
OSStatus callEntry(AudioComponentInstance unit, Args... args) noexcept {
  // Named, not a temporary: it stays in scope until the component's method has returned, so it
  // spans both Lookup and the call.
  const InstanceCall call(unit);
  if (!call) return kAudioComponentErr_InstanceInvalidated;
  AudioComponentPlugInInterface* const iface = call.iface();
  const AudioComponentMethod method = iface->Lookup(Selector);
  // The instance is valid but its component has no method for this selector, for example a
  // MusicDevice call on a unit that answers null for it. Callers can tell this from a dead
  // instance by the different error.
  if (!method) return badComponentSelector;
  // The interface pointer goes first, as the component's own self argument; the instance handle is
  // not passed on.
  return audioUnitEntry<Selector>(method)(iface, args...);
}

}  // namespace

// Runs factory, slot, Open in that order, and undoes what was done when a later step fails. The
// caller's handle is null from the start and filled in only after Open succeeds, so every failure
// past the first check leaves it null.
OSStatus AudioComponentInstanceNew(AudioComponent component, AudioComponentInstance* outInstance) {
  if (!outInstance) return kAudio_ParamError;
  *outInstance = nullptr;
  // Must come before the factory line, which dereferences the component; a null or stale pointer
  // has to be turned away by this lookup, not by reading through it.
  if (!vorlano::platform::isRegisteredComponent(component)) return kAudio_ParamError;
  AudioComponentPlugInInterface* const iface = component->factory(&component->desc);
  if (!iface) return kAudioUnitErr_FailedInitialization;
  // Without Close the record could never be freed, without Lookup never be reached.
  if (!iface->Open || !iface->Close || !iface->Lookup) return kAudioUnitErr_FailedInitialization;
  // The slot is claimed before Open because Open receives the instance handle as an argument.
  const AudioComponentInstance instance = vorlano::platform::claimInstanceSlot(component, iface);
  if (!instance) {
    // Open has not run yet, but the record the factory made still has to be given back through
    // Close.
    iface->Close(iface);
    return kAudioUnitErr_FailedInitialization;
  }
  const OSStatus opened = iface->Open(iface, instance);
  if (opened != noErr) {
    // Same order as in dispose: retire the handle, Close the record, then release the slot. The
    // component's own status goes back to the caller unchanged.
    vorlano::platform::retireInstanceSlot(instance);
    iface->Close(iface);
    vorlano::platform::releaseInstanceSlot(instance);
    return opened;
  }
  *outInstance = instance;
  return noErr;
}

// Retiring comes first and yields the interface to close. When it yields null, neither Close nor
// the release runs, so a handle that is no longer live cannot close a record twice.
OSStatus AudioComponentInstanceDispose(AudioComponentInstance instance) {
  AudioComponentPlugInInterface* const iface = vorlano::platform::retireInstanceSlot(instance);
  if (!iface) return kAudioComponentErr_InstanceInvalidated;
  iface->Close(iface);
  // Close may have freed the record, so from here on only the handle is used, not iface. The slot
  // is given up last, so it stays taken while Close runs.
  vorlano::platform::releaseInstanceSlot(instance);
  return noErr;
}

// Answered from the instance table alone, without Lookup, so it needs nothing from the component;
// an invalid handle gives null.
AudioComponent AudioComponentInstanceGetComponent(AudioComponentInstance instance) noexcept {
  const InstanceCall call(instance);
  return call ? call.component() : nullptr;
}

OSStatus AudioUnitInitialize(AudioUnit unit) noexcept {
  return callEntry<kAudioUnitInitializeSelect>(unit);
}

OSStatus AudioUnitUninitialize(AudioUnit unit) noexcept {
  return callEntry<kAudioUnitUninitializeSelect>(unit);
}

OSStatus AudioUnitReset(AudioUnit unit, AudioUnitScope scope, AudioUnitElement element) noexcept {
  return callEntry<kAudioUnitResetSelect>(unit, scope, element);
}

OSStatus AudioUnitGetPropertyInfo(AudioUnit unit, AudioUnitPropertyID id, AudioUnitScope scope,
                                  AudioUnitElement element, UInt32* outDataSize,
                                  Boolean* outWritable) noexcept {
  return callEntry<kAudioUnitGetPropertyInfoSelect>(unit, id, scope, element, outDataSize,
                                                    outWritable);
}

// ioDataSize is read and written: the caller's buffer size goes in, the size of the data comes
// out.
OSStatus AudioUnitGetProperty(AudioUnit unit, AudioUnitPropertyID id, AudioUnitScope scope,
                              AudioUnitElement element, void* outData, UInt32* ioDataSize) noexcept {
  return callEntry<kAudioUnitGetPropertySelect>(unit, id, scope, element, outData, ioDataSize);
}

OSStatus AudioUnitSetProperty(AudioUnit unit, AudioUnitPropertyID id, AudioUnitScope scope,
                              AudioUnitElement element, const void* inData,
                              UInt32 inDataSize) noexcept {
  return callEntry<kAudioUnitSetPropertySelect>(unit, id, scope, element, inData, inDataSize);
}

OSStatus AudioUnitAddPropertyListener(AudioUnit unit, AudioUnitPropertyID id,
                                      AudioUnitPropertyListenerProc proc, void* refCon) noexcept {
  return callEntry<kAudioUnitAddPropertyListenerSelect>(unit, id, proc, refCon);
}

OSStatus AudioUnitRemovePropertyListener(AudioUnit unit, AudioUnitPropertyID id,
                                         AudioUnitPropertyListenerProc proc) noexcept {
  return callEntry<kAudioUnitRemovePropertyListenerSelect>(unit, id, proc);
}

// Takes refCon as well as proc, so one of several registrations sharing a callback can be removed;
// the call above has only proc to go by.
OSStatus AudioUnitRemovePropertyListenerWithUserData(AudioUnit unit, AudioUnitPropertyID id,
                                                     AudioUnitPropertyListenerProc proc,
                                                     void* refCon) noexcept {
  return callEntry<kAudioUnitRemovePropertyListenerWithUserDataSelect>(unit, id, proc, refCon);
}

OSStatus AudioUnitGetParameter(AudioUnit unit, AudioUnitParameterID id, AudioUnitScope scope,
                               AudioUnitElement element, AudioUnitParameterValue* outValue) noexcept {
  return callEntry<kAudioUnitGetParameterSelect>(unit, id, scope, element, outValue);
}

// bufferOffset counts sample frames into the next rendered slice: 64 asks for the change 64 frames
// in, 0 at its start.
OSStatus AudioUnitSetParameter(AudioUnit unit, AudioUnitParameterID id, AudioUnitScope scope,
                               AudioUnitElement element, AudioUnitParameterValue value,
                               UInt32 bufferOffset) noexcept {
  return callEntry<kAudioUnitSetParameterSelect>(unit, id, scope, element, value, bufferOffset);
}

OSStatus AudioUnitScheduleParameters(AudioUnit unit, const AudioUnitParameterEvent* events,
                                     UInt32 count) noexcept {
  return callEntry<kAudioUnitScheduleParametersSelect>(unit, events, count);
}

// Repeats the handle check and Lookup for each block, since callEntry caches no method pointer
// between calls.
OSStatus AudioUnitRender(AudioUnit unit, AudioUnitRenderActionFlags* ioActionFlags,
                         const AudioTimeStamp* inTimeStamp, UInt32 inOutputBusNumber,
                         UInt32 inNumberFrames, AudioBufferList* ioData) noexcept {
  return callEntry<kAudioUnitRenderSelect>(unit, ioActionFlags, inTimeStamp, inOutputBusNumber,
                                           inNumberFrames, ioData);
}

OSStatus AudioUnitAddRenderNotify(AudioUnit unit, AURenderCallback proc, void* refCon) noexcept {
  return callEntry<kAudioUnitAddRenderNotifySelect>(unit, proc, refCon);
}

OSStatus AudioUnitRemoveRenderNotify(AudioUnit unit, AURenderCallback proc, void* refCon) noexcept {
  return callEntry<kAudioUnitRemoveRenderNotifySelect>(unit, proc, refCon);
}

// The status byte carries the channel in its low four bits: 0x91, 60, 100 is a note-on for key 60
// at velocity 100 on the second channel.
OSStatus MusicDeviceMIDIEvent(MusicDeviceComponent unit, UInt32 status, UInt32 data1, UInt32 data2,
                              UInt32 offsetSampleFrame) noexcept {
  return callEntry<kMusicDeviceMIDIEventSelect>(unit, status, data1, data2, offsetSampleFrame);
}

OSStatus MusicDeviceSysEx(MusicDeviceComponent unit, const UInt8* data, UInt32 length) noexcept {
  return callEntry<kMusicDeviceSysExSelect>(unit, data, length);
}

// The component writes the new note's ID to outNoteID; the caller keeps it to end that note with
// MusicDeviceStopNote.
OSStatus MusicDeviceStartNote(MusicDeviceComponent unit, MusicDeviceInstrumentID instrument,
                              MusicDeviceGroupID group, NoteInstanceID* outNoteID,
                              UInt32 offsetSampleFrame, const MusicDeviceNoteParams* params) noexcept {
  return callEntry<kMusicDeviceStartNoteSelect>(unit, instrument, group, outNoteID,
                                                offsetSampleFrame, params);
}

OSStatus MusicDeviceStopNote(MusicDeviceComponent unit, MusicDeviceGroupID group,
                             NoteInstanceID noteID, UInt32 offsetSampleFrame) noexcept {
  return callEntry<kMusicDeviceStopNoteSelect>(unit, group, noteID, offsetSampleFrame);
}
