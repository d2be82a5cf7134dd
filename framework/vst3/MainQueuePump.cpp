#include "framework/vst3/MainQueuePump.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/dispatch.h"

namespace vorlano::vst3::mainqueue {

namespace {

using sb::Linux::IRunLoop;

constexpr sb::Linux::TimerInterval kTimerMilliseconds = 10;

// Static handler objects: hosts may count references on them, but they live for the module.
template <class I>
struct StaticHandler : I {
  sb::tresult PLUGIN_API queryInterface(const sb::TUID iid, void** obj) override {
    if (obj == nullptr) return sb::kInvalidArgument;
    const bool ours = sameIid(iid, sb::FUnknown::iid) || sameIid(iid, I::iid);
    *obj = ours ? this : nullptr;
    return ours ? sb::kResultOk : sb::kNoInterface;
  }
  sb::uint32 PLUGIN_API addRef() override { return 1; }
  sb::uint32 PLUGIN_API release() override { return 1; }
};

void settleClients() noexcept;

struct WakeHandler final : StaticHandler<sb::Linux::IEventHandler> {
  void PLUGIN_API onFDIsSet(sb::Linux::FileDescriptor fd) override {
    eventfd_t count = 0;
    (void)eventfd_read(fd, &count);
    platformDrainMainQueue();
  }
};

struct TickHandler final : StaticHandler<sb::Linux::ITimerHandler> {
  void PLUGIN_API onTimer() override {
    settleClients();
    if (platformMainQueueNextDue() <= dispatch_time(DISPATCH_TIME_NOW, 0)) platformDrainMainQueue();
  }
};

struct Entry {
  const void* owner;
  Settle settle;    // set while the owner is a client
  IRunLoop* loop;   // reference held
};

struct Pump {
  std::mutex mutex;
  std::vector<Entry> entries;
  IRunLoop* attached = nullptr;  // the loop the queue is drained on; reference held
  int wakeFd = -1;
  WakeHandler wake;
  TickHandler tick;
};

Pump& pump() {
  static Pump p;
  return p;
}

void settleClients() noexcept {
  Pump& p = pump();
  std::lock_guard lock(p.mutex);
  for (const Entry& e : p.entries)
    if (e.settle != nullptr) e.settle(const_cast<void*>(e.owner));
}

void writeWake(void* context) {
  const int fd = *static_cast<const int*>(context);
  (void)eventfd_write(fd, 1);
}

void detachLoop(Pump& p) {
  if (p.attached == nullptr) return;
  platformSetMainQueueWakeup(nullptr, nullptr);
  p.attached->unregisterEventHandler(&p.wake);
  p.attached->unregisterTimer(&p.tick);
  p.attached->release();
  p.attached = nullptr;
  if (p.wakeFd >= 0) close(p.wakeFd);
  p.wakeFd = -1;
}

void attachLoop(Pump& p, IRunLoop* loop) {
  p.wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  loop->addRef();
  p.attached = loop;
  if (p.wakeFd >= 0) {
    loop->registerEventHandler(&p.wake, p.wakeFd);
    platformSetMainQueueWakeup(&writeWake, &p.wakeFd);
    writeWake(&p.wakeFd);  // whatever is already waiting
  }
  loop->registerTimer(&p.tick, kTimerMilliseconds);
}

bool anyClient(const Pump& p) {
  return std::any_of(p.entries.begin(), p.entries.end(), [](const Entry& e) { return e.settle != nullptr; });
}

// Drains on the first loop any entry offers, or on none.
void reconcile(Pump& p) {
  IRunLoop* wanted = nullptr;
  for (const Entry& e : p.entries) {
    if (e.loop != nullptr) {
      wanted = e.loop;
      break;
    }
  }
  if (wanted == p.attached) return;
  detachLoop(p);
  if (wanted != nullptr) attachLoop(p, wanted);
}

Entry* find(Pump& p, const void* owner) {
  for (Entry& e : p.entries)
    if (e.owner == owner) return &e;
  return nullptr;
}

// Sets the owner's loop (when `replaceLoop`) and its client part (when `setClient`; a null
// `settle` ends it). Returns true when nobody drains the queue any more although somebody did.
bool update(const void* owner, bool setClient, Settle settle, IRunLoop* loop, bool replaceLoop) {
  Pump& p = pump();
  std::lock_guard lock(p.mutex);
  const bool drainedBefore = p.attached != nullptr || anyClient(p);
  Entry* e = find(p, owner);
  if (e == nullptr && (settle != nullptr || loop != nullptr)) {
    try {
      p.entries.push_back({owner, nullptr, nullptr});
      e = &p.entries.back();
    } catch (...) {
      if (loop != nullptr) loop->release();
    }
  }
  if (e != nullptr) {
    if (setClient) e->settle = settle;
    if (replaceLoop && e->loop != loop) {
      IRunLoop* old = e->loop;
      e->loop = loop;
      if (old != nullptr) old->release();
    } else if (loop != nullptr && e->loop == loop) {
      loop->release();  // already held once
    }
    if (e->settle == nullptr && e->loop == nullptr) p.entries.erase(p.entries.begin() + (e - p.entries.data()));
  }
  reconcile(p);
  return drainedBefore && p.attached == nullptr && !anyClient(p);
}

// Work still waiting holds references: with nobody left to drain the queue, it runs now rather
// than never.
void runLeftovers(bool nobodyDrains) {
  if (nobodyDrains) platformDrainMainQueue();
}

}  // namespace

void addClient(void* client, Settle settle, IRunLoop* loop) noexcept {
  runLeftovers(update(client, true, settle, loop, loop != nullptr));
}

void removeClient(const void* client) noexcept {
  runLeftovers(update(client, true, nullptr, nullptr, true));
}

void offerRunLoop(const void* owner, IRunLoop* loop) noexcept {
  runLeftovers(update(owner, false, nullptr, loop, true));
}

void hostCallBegins() noexcept { settleClients(); }

void hostCallEnds() noexcept {
  bool loopKnown = false;
  {
    Pump& p = pump();
    std::lock_guard lock(p.mutex);
    loopKnown = p.attached != nullptr;
  }
  if (!loopKnown) platformDrainMainQueue();
}

IRunLoop* runLoopOf(sb::FUnknown* hostObject) noexcept {
  if (hostObject == nullptr) return nullptr;
  void* obj = nullptr;
  if (hostObject->queryInterface(IRunLoop::iid, &obj) != sb::kResultOk) return nullptr;
  return static_cast<IRunLoop*>(obj);
}

}  // namespace vorlano::vst3::mainqueue
