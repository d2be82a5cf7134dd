// Property listeners and render notifications of the component.
//
// Listener and notify lists change under the record's mutex (host or main thread). `notify` calls
// the listeners on the calling thread, from a copy taken under the mutex, so a listener may add or
// remove listeners while it is being called. Renders read the render-notify list as one snapshot
// per call and never wait for the mutex.
#pragma once

#include <algorithm>
#include <memory>

#include "framework/component/Plugin.h"

namespace vorlano {

template <class T>
void notify(Plugin<T>& p, AudioUnitPropertyID id, AudioUnitScope scope) {
  std::vector<PropListener> copy;
  {
    std::lock_guard lock(p.mutex);
    copy = p.listeners;
  }
  for (const PropListener& l : copy) {
    if (l.propID == id) {
      l.proc(l.refCon, p.instance, id, scope, 0);
    }
  }
}

template <class T>
OSStatus AddPropListener(void* self, AudioUnitPropertyID id, AudioUnitPropertyListenerProc proc,
                         void* refCon) noexcept {
  auto& p = *Plugin<T>::from(self);
  try {
    std::lock_guard lock(p.mutex);
    p.listeners.push_back({id, proc, refCon});
  } catch (...) {
    return kAudio_ParamError;
  }
  return noErr;
}

template <class T>
OSStatus RemovePropListener(void* self, AudioUnitPropertyID id,
                            AudioUnitPropertyListenerProc proc) noexcept {
  auto& p = *Plugin<T>::from(self);
  std::lock_guard lock(p.mutex);
  std::erase_if(p.listeners, [&](const PropListener& l) { return l.propID == id && l.proc == proc; });
  return noErr;
}

template <class T>
OSStatus RemovePropListenerUser(void* self, AudioUnitPropertyID id,
                                AudioUnitPropertyListenerProc proc, void* refCon) noexcept {
  auto& p = *Plugin<T>::from(self);
  std::lock_guard lock(p.mutex);
  std::erase_if(p.listeners, [&](const PropListener& l) {
    return l.propID == id && l.proc == proc && l.refCon == refCon;
  });
  return noErr;
}

// Publishes `next` as the render-notify snapshot; the old one is kept until Close because a render
// on another thread may still be walking it.
template <class T>
void publishNotifies(Plugin<T>& p, std::unique_ptr<NotifyList> next) {
  p.retiredNotifies.reserve(p.retiredNotifies.size() + 1);
  const NotifyList* old = p.notifies.exchange(next.release(), std::memory_order_acq_rel);
  if (old != nullptr) {
    p.retiredNotifies.push_back(old);
  }
}

template <class T>
OSStatus AddNotify(void* self, AURenderCallback proc, void* refCon) noexcept {
  auto& p = *Plugin<T>::from(self);
  try {
    std::lock_guard lock(p.mutex);
    auto next = std::make_unique<NotifyList>();
    if (const NotifyList* cur = p.notifies.load(std::memory_order_acquire)) {
      next->entries = cur->entries;
    }
    next->entries.push_back({proc, refCon});
    publishNotifies(p, std::move(next));
  } catch (...) {
    return kAudio_ParamError;
  }
  return noErr;
}

template <class T>
OSStatus RemoveNotify(void* self, AURenderCallback proc, void* refCon) noexcept {
  auto& p = *Plugin<T>::from(self);
  try {
    std::lock_guard lock(p.mutex);
    const NotifyList* cur = p.notifies.load(std::memory_order_acquire);
    if (cur == nullptr) {
      return noErr;
    }
    auto next = std::make_unique<NotifyList>();
    next->entries = cur->entries;
    std::erase_if(next->entries, [&](const AURenderCallbackStruct& e) {
      return e.inputProc == proc && e.inputProcRefCon == refCon;
    });
    publishNotifies(p, std::move(next));
  } catch (...) {
    return kAudio_ParamError;
  }
  return noErr;
}

// Calls every entry of one render's snapshot (pre- or post-render).
inline void callNotifies(const NotifyList* list, AudioUnitRenderActionFlags flags,
                         const AudioTimeStamp* ts, UInt32 frames, AudioBufferList* io) noexcept {
  if (list == nullptr) {
    return;
  }
  for (const AURenderCallbackStruct& e : list->entries) {
    AudioUnitRenderActionFlags f = flags;
    if (e.inputProc != nullptr) {
      e.inputProc(e.inputProcRefCon, &f, ts, 0, frames, io);
    }
  }
}

}  // namespace vorlano
