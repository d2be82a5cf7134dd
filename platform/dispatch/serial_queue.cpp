#include "platform/dispatch/serial_queue.h"

#include <algorithm>

#include "platform/dispatch/monotonic_clock.h"

using vorlano::platform::monotonicNs;
using vorlano::platform::steadyTimePoint;

namespace {

// The queue whose items the current thread is running, so a drain from inside an item is refused
// instead of running a second item of the same serial queue inside the first.
thread_local dispatch_queue_s* tDraining = nullptr;

}  // namespace

dispatch_queue_s::dispatch_queue_s(const char* label, bool isMain)
    : label_(label ? label : ""), isMain_(isMain) {}

dispatch_queue_s::~dispatch_queue_s() {
  Worker old;
  {
    std::lock_guard lock(workerMutex_);
    workerCount_ = 0;
    old = std::move(worker_);
  }
  if (old.stop) {
    old.stop->store(true);
    { std::lock_guard lock(mutex_); }
    changed_.notify_all();
  }
  if (old.thread.joinable()) {
    if (old.thread.get_id() == std::this_thread::get_id())
      old.thread.detach();
    else
      old.thread.join();
  }
}

bool dispatch_queue_s::later(const Item& a, const Item& b) noexcept {
  return a.due != b.due ? a.due > b.due : a.seq > b.seq;
}

void dispatch_queue_s::send(dispatch_time_t due, dispatch_block_t block) {
  if (due == DISPATCH_TIME_FOREVER || !block) return;
  const dispatch_time_t now = monotonicNs();
  // A past time runs as if sent now, so its place among items sent at the same time is its order.
  if (due < now) due = now;
  {
    std::lock_guard lock(mutex_);
    items_.push_back(Item{due, nextSeq_++, std::move(block)});
    std::push_heap(items_.begin(), items_.end(), later);
  }
  changed_.notify_all();
}

bool dispatch_queue_s::popEligible(dispatch_time_t now, uint64_t seqLimit, Item& out) {
  std::lock_guard lock(mutex_);
  // Items sent after the drain began have due >= its start, so none of them can stand before an
  // older item that is due: stopping at the first ineligible item misses nothing.
  if (items_.empty() || items_.front().due > now || items_.front().seq >= seqLimit) return false;
  std::pop_heap(items_.begin(), items_.end(), later);
  out = std::move(items_.back());
  items_.pop_back();
  return true;
}

size_t dispatch_queue_s::drainDue() {
  if (tDraining == this) return 0;
  std::lock_guard drain(drainMutex_);
  dispatch_queue_s* const outer = tDraining;
  tDraining = this;
  const dispatch_time_t now = monotonicNs();
  uint64_t seqLimit;
  {
    std::lock_guard lock(mutex_);
    seqLimit = nextSeq_;
  }
  size_t ran = 0;
  Item item;
  while (popEligible(now, seqLimit, item)) {
    try {
      item.block();
    } catch (...) {
      // Blocks must not throw; one that does must not take the run loop down with it.
    }
    item.block = nullptr;  // its captures go now, outside the queue's lock
    ++ran;
  }
  tDraining = outer;
  return ran;
}

dispatch_time_t dispatch_queue_s::nextDue() {
  std::lock_guard lock(mutex_);
  return items_.empty() ? DISPATCH_TIME_FOREVER : items_.front().due;
}

void dispatch_queue_s::workerLoop(std::shared_ptr<std::atomic<bool>> stop) {
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      for (;;) {
        if (stop->load()) return;
        if (finishing_ && items_.empty()) {
          const bool freeSelf = freeOnExit_;
          lock.unlock();
          if (freeSelf) delete this;
          return;
        }
        if (!items_.empty() && items_.front().due <= monotonicNs()) break;
        if (items_.empty())
          changed_.wait(lock);
        else
          changed_.wait_until(lock, steadyTimePoint(items_.front().due));
      }
    }
    drainDue();
  }
}

void dispatch_queue_s::startWorker() {
  std::lock_guard lock(workerMutex_);
  if (workerCount_++ > 0) return;
  auto stop = std::make_shared<std::atomic<bool>>(false);
  worker_.stop = stop;
  worker_.thread = std::thread([this, stop] { workerLoop(stop); });
}

void dispatch_queue_s::stopWorker() {
  Worker old;
  {
    std::lock_guard lock(workerMutex_);
    if (workerCount_ == 0 || --workerCount_ > 0) return;
    old = std::move(worker_);
  }
  old.stop->store(true);
  { std::lock_guard lock(mutex_); }  // the worker either sees the flag or is already waiting
  changed_.notify_all();
  if (old.thread.get_id() == std::this_thread::get_id())
    old.thread.detach();
  else
    old.thread.join();
}

void dispatch_queue_s::finishAndFree() {
  std::thread worker;
  {
    std::lock_guard lock(workerMutex_);
    worker = std::move(worker_.thread);
    workerCount_ = 0;
    worker_.stop.reset();
  }
  const bool fromOwnItem = worker.get_id() == std::this_thread::get_id();
  {
    std::lock_guard lock(mutex_);
    finishing_ = true;
    freeOnExit_ = fromOwnItem;
  }
  changed_.notify_all();
  if (fromOwnItem) {
    worker.detach();  // the worker frees the queue when it has run the rest
    return;
  }
  if (worker.joinable()) worker.join();
  delete this;
}
