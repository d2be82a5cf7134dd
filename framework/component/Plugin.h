// The component instance record: one heap block per instance of a plug-in's in-process component.
//
// Built by the bundle's factory function, destroyed by the component's Close entry. It owns the
// engine (by value), the scratch buffers, the callback lists, the retained present-preset name and,
// in instruments, the MIDI event queue. The record's address is the component interface pointer.
//
// `T` is the plug-in's description (see Component.h for what it supplies). Parameter values, flags
// and the tempo are atomics that any thread may touch; everything else follows the rules of the
// entry points that use it (the render thread never takes `mutex`).
#pragma once

#include <atomic>
#include <mutex>
#include <vector>

#include "framework/component/Mode.h"
#include "framework/component/ParamTable.h"
#include "platform/audio_toolbox.h"
#include "platform/unfair_lock.h"

namespace vorlano {

struct PropListener {
  AudioUnitPropertyID propID;
  AudioUnitPropertyListenerProc proc;
  void* refCon;
};

// One pending MIDI event of an instrument.
struct QueuedEvent {
  UInt8 status;
  UInt8 data1;
  UInt8 data2;
  UInt32 offset;
};

constexpr int kQueueCapacity = 1024;

// The render-notify list as one immutable snapshot. A render loads the current snapshot once and
// uses it for both its pre- and post-render calls; changes publish a new snapshot.
struct NotifyList {
  std::vector<AURenderCallbackStruct> entries;
};

struct EffectMembers {
  AudioStreamBasicDescription inFormat{};
  std::atomic<bool> bypass{false};
  AURenderCallbackStruct inputCallback{};
  AudioUnitConnection connection{};
  std::atomic<double> tempo{120.0};
  std::vector<float> inBuf[2];
};

struct InstrumentMembers {
  QueuedEvent queue[kQueueCapacity]{};
  int32_t queueCount = 0;
  os_unfair_lock queueLock = OS_UNFAIR_LOCK_INIT;
};

struct NoMembers {};

template <class T>
struct Plugin {
  static constexpr int N = T::N;
  static constexpr bool kEffect = T::kMode == Mode::Effect;

  AudioComponentPlugInInterface iface{};
  AudioComponentInstance instance = nullptr;
  AudioComponentDescription desc{};
  std::atomic<float> params[N];
  AudioStreamBasicDescription outFormat{};
  UInt32 maxFrames = 1156;
  std::atomic<bool> initialized{false};
  std::atomic<bool> resetPending{false};
  HostCallbackInfo hostCallbacks{};
  AUPreset present{};
  std::atomic<OSStatus> lastError{0};
  std::vector<PropListener> listeners;
  std::atomic<const NotifyList*> notifies{nullptr};
  std::vector<const NotifyList*> retiredNotifies;  // freed at Close: a render may still hold one
  std::vector<float> outBuf[2];
  typename T::Engine dsp;
  typename T::Own own;
  [[no_unique_address]] std::conditional_t<kEffect, EffectMembers, NoMembers> fx;
  [[no_unique_address]] std::conditional_t<kEffect, NoMembers, InstrumentMembers> inst;
  std::recursive_mutex mutex;

  static Plugin* from(void* self) noexcept { return static_cast<Plugin*>(self); }
};

}  // namespace vorlano
