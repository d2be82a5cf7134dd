// The dispatch calls: time arithmetic, the main queue with its wakeup hook and thread, and created
// serial queues. Semaphores are in semaphore.cpp.
#include "platform/dispatch.h"

#include <mutex>

#include "platform/dispatch/monotonic_clock.h"
#include "platform/dispatch/serial_queue.h"

namespace {

dispatch_queue_s& mainQueue() {
  static dispatch_queue_s queue("main", true);
  return queue;
}

// Held while the hook runs, so that replacing the hook waits for a call in progress; recursive
// because a hook may itself send to the main queue.
struct WakeupHook {
  std::recursive_mutex mutex;
  void (*fn)(void*) = nullptr;
  void* context = nullptr;
};

WakeupHook& wakeupHook() {
  static WakeupHook hook;
  return hook;
}

void sendTo(dispatch_queue_t queue, dispatch_time_t due, dispatch_block_t block) {
  if (!queue || !block || due == DISPATCH_TIME_FOREVER) return;
  queue->send(due, std::move(block));
  if (!queue->isMain()) return;
  WakeupHook& hook = wakeupHook();
  std::lock_guard lock(hook.mutex);
  if (hook.fn) hook.fn(hook.context);
}

}  // namespace

dispatch_time_t dispatch_time(dispatch_time_t when, int64_t delta) noexcept {
  if (when == DISPATCH_TIME_FOREVER) return DISPATCH_TIME_FOREVER;
  const dispatch_time_t base = when == DISPATCH_TIME_NOW ? vorlano::platform::monotonicNs() : when;
  if (delta >= 0) {
    const dispatch_time_t d = dispatch_time_t(delta);
    return d >= DISPATCH_TIME_FOREVER - base ? DISPATCH_TIME_FOREVER : base + d;
  }
  const dispatch_time_t back = dispatch_time_t(-(delta + 1)) + 1;  // |delta| without overflow
  return back >= base ? 1 : base - back;
}

dispatch_queue_t dispatch_get_main_queue() noexcept { return &mainQueue(); }

dispatch_queue_t dispatch_queue_create(const char* label, const void* attr) {
  if (attr) return nullptr;
  auto* queue = new dispatch_queue_s(label, false);
  queue->startWorker();
  return queue;
}

void dispatch_release(dispatch_queue_t queue) noexcept {
  if (!queue || queue->isMain()) return;
  queue->finishAndFree();
}

void dispatch_async(dispatch_queue_t queue, dispatch_block_t block) {
  sendTo(queue, DISPATCH_TIME_NOW, std::move(block));
}

void dispatch_after(dispatch_time_t when, dispatch_queue_t queue, dispatch_block_t block) {
  sendTo(queue, when, std::move(block));
}

size_t platformDrainMainQueue() { return mainQueue().drainDue(); }

dispatch_time_t platformMainQueueNextDue() noexcept { return mainQueue().nextDue(); }

void platformSetMainQueueWakeup(void (*wakeup)(void*), void* context) {
  WakeupHook& hook = wakeupHook();
  std::lock_guard lock(hook.mutex);
  hook.fn = wakeup;
  hook.context = wakeup ? context : nullptr;
}

void platformStartMainQueueThread() { mainQueue().startWorker(); }

void platformStopMainQueueThread() { mainQueue().stopWorker(); }
