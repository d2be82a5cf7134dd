// Parameter-event listeners: registrations, sending, per-listener queues of pending events with
// value coalescing, delivery on the listener's dispatch queue, and dispose.
//
// A listener's state is shared between the registry and the delivery blocks already sent to its
// queue, so it outlives a dispose that happens while a delivery is queued; `alive` turns such a
// delivery into nothing. deliverMutex is held while the listener's block runs, so dispose from
// another thread waits for a running block; dispose from inside the block (same thread) does not.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/audio_toolbox.h"
#include "platform/dispatch/monotonic_clock.h"

namespace {

struct Registration {
  void* object;
  AudioUnitEvent event;
};

struct PendingEvent {
  void* object;
  AudioUnitEvent event;
  UInt64 hostTime;             // when the newest value of this entry was sent
  AudioUnitParameterValue value;
  UInt64 firstQueued;          // when the entry was queued; anchors the coalescing window
};

bool isParameterEvent(AudioUnitEventType type) {
  return type == kAudioUnitEvent_ParameterValueChange ||
         type == kAudioUnitEvent_BeginParameterChangeGesture ||
         type == kAudioUnitEvent_EndParameterChangeGesture;
}

bool sameParameter(const AudioUnitParameter& a, const AudioUnitParameter& b) {
  return a.mAudioUnit == b.mAudioUnit && a.mParameterID == b.mParameterID &&
         a.mScope == b.mScope && a.mElement == b.mElement;
}

bool sameEvent(const AudioUnitEvent& a, const AudioUnitEvent& b) {
  if (a.mEventType != b.mEventType) return false;
  if (isParameterEvent(a.mEventType))
    return sameParameter(a.mArgument.mParameter, b.mArgument.mParameter);
  const AudioUnitProperty& p = a.mArgument.mProperty;
  const AudioUnitProperty& q = b.mArgument.mProperty;
  return p.mAudioUnit == q.mAudioUnit && p.mPropertyID == q.mPropertyID && p.mScope == q.mScope &&
         p.mElement == q.mElement;
}

bool validEvent(const AudioUnitEvent* event) {
  return event && (isParameterEvent(event->mEventType) ||
                   event->mEventType == kAudioUnitEvent_PropertyChange);
}

// Seconds from the caller as nanoseconds; false for negative or non-finite values.
bool toNanoseconds(Float32 seconds, UInt64& out) {
  if (!std::isfinite(seconds) || seconds < 0) return false;
  out = UInt64(std::min(double(seconds), 3600.0) * 1e9);
  return true;
}

}  // namespace

struct OpaqueAUEventListener {
  dispatch_queue_t queue;
  AUEventListenerBlock block;  // reset at dispose, under deliverMutex
  UInt64 intervalNs;
  UInt64 granularityNs;
  std::atomic<bool> alive{true};

  std::mutex deliverMutex;
  std::atomic<std::thread::id> deliveringThread{};

  std::mutex pendingMutex;  // pending, drainScheduled, lastDelivery
  std::vector<PendingEvent> pending;
  bool drainScheduled = false;
  UInt64 lastDelivery = 0;  // 0: never delivered

  std::vector<Registration> registrations;  // guarded by the registry's mutex
};

namespace {

using Listener = std::shared_ptr<OpaqueAUEventListener>;

struct ListenerRegistry {
  std::mutex mutex;
  std::vector<Listener> listeners;

  // Caller holds mutex.
  Listener find(AUEventListenerRef ref) const {
    const auto at = std::find_if(listeners.begin(), listeners.end(),
                                 [ref](const Listener& l) { return l.get() == ref; });
    return at == listeners.end() ? nullptr : *at;
  }
};

ListenerRegistry& listenerRegistry() {
  static ListenerRegistry r;
  return r;
}

void deliver(const Listener& listener) {
  std::lock_guard deliverLock(listener->deliverMutex);
  std::vector<PendingEvent> batch;
  {
    std::lock_guard lock(listener->pendingMutex);
    batch.swap(listener->pending);
    listener->drainScheduled = false;
    listener->lastDelivery = vorlano::platform::monotonicNs();
  }
  for (const PendingEvent& e : batch) {
    if (!listener->alive.load()) break;
    listener->deliveringThread.store(std::this_thread::get_id());
    try {
      listener->block(e.object, &e.event, e.hostTime, e.value);
    } catch (...) {
      // A block must not throw; the events after it are still delivered.
    }
    listener->deliveringThread.store(std::thread::id());
  }
  if (!listener->alive.load()) listener->block = nullptr;  // disposed from inside its own block
}

// Merges a value change into a waiting one of the same parameter, looking back only over value
// changes so that nothing moves across a gesture or property event. Caller holds pendingMutex.
bool coalesce(OpaqueAUEventListener& listener, void* object, const AudioUnitEvent& event,
              UInt64 now, AudioUnitParameterValue value) {
  if (event.mEventType != kAudioUnitEvent_ParameterValueChange || listener.granularityNs == 0)
    return false;
  for (auto it = listener.pending.rbegin(); it != listener.pending.rend(); ++it) {
    if (it->event.mEventType != kAudioUnitEvent_ParameterValueChange) return false;
    if (it->object != object || !sameParameter(it->event.mArgument.mParameter,
                                                event.mArgument.mParameter))
      continue;
    if (now - it->firstQueued > listener.granularityNs) return false;
    it->value = value;
    it->hostTime = now;
    return true;
  }
  return false;
}

void enqueue(const Listener& listener, void* object, const AudioUnitEvent& event, UInt64 now,
             AudioUnitParameterValue value) {
  dispatch_time_t due = DISPATCH_TIME_NOW;
  {
    std::lock_guard lock(listener->pendingMutex);
    if (!listener->alive.load()) return;
    if (!coalesce(*listener, object, event, now, value))
      listener->pending.push_back(PendingEvent{object, event, now, value, now});
    if (listener->drainScheduled) return;
    listener->drainScheduled = true;
    if (listener->lastDelivery != 0) due = listener->lastDelivery + listener->intervalNs;
  }
  dispatch_after(due, listener->queue, [listener] { deliver(listener); });
}

void post(AUEventListenerRef sender, void* sendingObject, const AudioUnitEvent& event,
          AudioUnitParameterValue value) {
  const UInt64 now = vorlano::platform::monotonicNs();
  std::vector<std::pair<Listener, void*>> targets;
  {
    ListenerRegistry& r = listenerRegistry();
    std::lock_guard lock(r.mutex);
    for (const Listener& l : r.listeners) {
      if (l.get() == sender) continue;
      for (const Registration& reg : l->registrations) {
        if (sendingObject && reg.object == sendingObject) continue;
        if (sameEvent(reg.event, event)) targets.emplace_back(l, reg.object);
      }
    }
  }
  for (const auto& [listener, object] : targets) enqueue(listener, object, event, now, value);
}

// Runs `change(registrations, same)` on a live listener under the registry's lock, where `same`
// tells the registrations equal to (object, event).
template <class Change>
OSStatus changeRegistrations(AUEventListenerRef ref, void* object, const AudioUnitEvent* event,
                             Change change) {
  if (!validEvent(event)) return kAudio_ParamError;
  ListenerRegistry& r = listenerRegistry();
  std::lock_guard lock(r.mutex);
  const Listener listener = r.find(ref);
  if (!listener) return kAudio_ParamError;
  const auto same = [object, event](const Registration& reg) {
    return reg.object == object && sameEvent(reg.event, *event);
  };
  change(listener->registrations, same);
  return noErr;
}

}  // namespace

OSStatus AUEventListenerCreateWithDispatchQueue(AUEventListenerRef* outListener,
                                                Float32 notificationInterval,
                                                Float32 valueChangeGranularity,
                                                dispatch_queue_t queue, AUEventListenerBlock block) {
  if (!outListener) return kAudio_ParamError;
  *outListener = nullptr;
  UInt64 intervalNs, granularityNs;
  if (!queue || !block || !toNanoseconds(notificationInterval, intervalNs) ||
      !toNanoseconds(valueChangeGranularity, granularityNs))
    return kAudio_ParamError;
  auto listener = std::make_shared<OpaqueAUEventListener>();
  listener->queue = queue;
  listener->block = std::move(block);
  listener->intervalNs = intervalNs;
  listener->granularityNs = granularityNs;
  ListenerRegistry& r = listenerRegistry();
  std::lock_guard lock(r.mutex);
  r.listeners.push_back(listener);
  *outListener = listener.get();
  return noErr;
}

OSStatus AUEventListenerAddEventType(AUEventListenerRef ref, void* object,
                                     const AudioUnitEvent* event) {
  return changeRegistrations(ref, object, event, [&](std::vector<Registration>& regs, auto same) {
    if (std::none_of(regs.begin(), regs.end(), same)) regs.push_back(Registration{object, *event});
  });
}

OSStatus AUEventListenerRemoveEventType(AUEventListenerRef ref, void* object,
                                        const AudioUnitEvent* event) {
  return changeRegistrations(ref, object, event, [](std::vector<Registration>& regs, auto same) {
    std::erase_if(regs, same);
  });
}

OSStatus AUEventListenerNotify(AUEventListenerRef sendingListener, void* sendingObject,
                               const AudioUnitEvent* event) {
  if (!validEvent(event)) return kAudio_ParamError;
  AudioUnitParameterValue value = 0;
  if (event->mEventType == kAudioUnitEvent_ParameterValueChange) {
    const AudioUnitParameter& p = event->mArgument.mParameter;
    AudioUnitParameterValue current;
    if (AudioUnitGetParameter(p.mAudioUnit, p.mParameterID, p.mScope, p.mElement, &current) ==
        noErr)
      value = current;
  }
  post(sendingListener, sendingObject, *event, value);
  return noErr;
}

OSStatus AUParameterSet(AUEventListenerRef sendingListener, void* sendingObject,
                        const AudioUnitParameter* parameter, AudioUnitParameterValue value,
                        UInt32 bufferOffset) {
  if (!parameter) return kAudio_ParamError;
  const AudioUnitParameter& p = *parameter;
  const OSStatus set =
      AudioUnitSetParameter(p.mAudioUnit, p.mParameterID, p.mScope, p.mElement, value, bufferOffset);
  if (set != noErr) return set;
  // Tell listeners what the component holds, not what was asked: it clamps and refuses non-finite
  // values, and the host must record the former.
  AudioUnitParameterValue held;
  if (AudioUnitGetParameter(p.mAudioUnit, p.mParameterID, p.mScope, p.mElement, &held) != noErr)
    held = value;
  AudioUnitEvent event{};
  event.mEventType = kAudioUnitEvent_ParameterValueChange;
  event.mArgument.mParameter = p;
  post(sendingListener, sendingObject, event, held);
  return noErr;
}

OSStatus AUListenerDispose(AUEventListenerRef ref) {
  Listener listener;
  {
    ListenerRegistry& r = listenerRegistry();
    std::lock_guard lock(r.mutex);
    listener = r.find(ref);
    if (!listener) return kAudio_ParamError;
    std::erase(r.listeners, listener);
  }
  listener->alive.store(false);
  {
    std::lock_guard lock(listener->pendingMutex);
    listener->pending.clear();
  }
  if (listener->deliveringThread.load() != std::this_thread::get_id()) {
    std::lock_guard deliverLock(listener->deliverMutex);  // waits for a block running elsewhere
    listener->block = nullptr;
  }
  return noErr;
}
