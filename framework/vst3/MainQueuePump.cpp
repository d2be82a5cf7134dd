#include "framework/vst3/MainQueuePump.h"

#include <sys/eventfd.h>
#include <unistd.h>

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

struct WakeHandler final : StaticHandler<sb::Linux::IEventHandler> {
  void PLUGIN_API onFDIsSet(sb::Linux::FileDescriptor fd) override {
    eventfd_t count = 0;
    (void)eventfd_read(fd, &count);
    platformDrainMainQueue();
  }
};

struct TickHandler final : StaticHandler<sb::Linux::ITimerHandler> {
  void PLUGIN_API onTimer() override {
    if (platformMainQueueNextDue() <= dispatch_time(DISPATCH_TIME_NOW, 0)) platformDrainMainQueue();
  }
};

struct Entry {
  const void* owner;
  bool client;
  IRunLoop* loop;  // reference held
};

struct Pump {
  std::mutex mutex;
  std::vector<Entry> entries;
  IRunLoop* attached = nullptr;  // the loop the queue is drained on; reference held
  int wakeFd = -1;
  bool threadWanted = false;
  WakeHandler wake;
  TickHandler tick;
};

Pump& pump() {
  static Pump p;
  return p;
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

// What the caller does once the lock is released.
struct Change {
  int thread = 0;          // +1 start the platform thread, -1 stop it
  bool drainLast = false;  // nobody drains any more: run what is left once, here
};

// Brings the drainer in line with the entries.
Change reconcile(Pump& p) {
  const bool drainedBefore = p.attached != nullptr || p.threadWanted;
  IRunLoop* wantedLoop = nullptr;
  bool anyClient = false;
  for (const Entry& e : p.entries) {
    if (wantedLoop == nullptr && e.loop != nullptr) wantedLoop = e.loop;
    anyClient = anyClient || e.client;
  }
  if (wantedLoop != p.attached) {
    detachLoop(p);
    if (wantedLoop != nullptr) attachLoop(p, wantedLoop);
  }
  const bool wantThread = wantedLoop == nullptr && anyClient;
  Change change;
  change.drainLast = drainedBefore && wantedLoop == nullptr && !anyClient;
  if (wantThread != p.threadWanted) change.thread = wantThread ? +1 : -1;
  p.threadWanted = wantThread;
  return change;
}

void apply(Change change) {
  // Starts and stops are counted by the platform, so two of them issued by different threads
  // in either order leave the thread in the state the last reconcile asked for.
  if (change.thread > 0) platformStartMainQueueThread();
  if (change.thread < 0) platformStopMainQueueThread();
  // Work still waiting holds references (a re-read request keeps its object alive until it has
  // run): with nobody left to drain the queue, it runs now rather than never.
  if (change.drainLast) platformDrainMainQueue();
}

Entry* find(Pump& p, const void* owner) {
  for (Entry& e : p.entries)
    if (e.owner == owner) return &e;
  return nullptr;
}

// Sets the owner's loop and client flag (an unchanged flag when `client` is null).
Change update(const void* owner, const bool* client, IRunLoop* loop, bool replaceLoop) {
  Pump& p = pump();
  std::lock_guard lock(p.mutex);
  Entry* e = find(p, owner);
  if (e == nullptr) {
    if ((client == nullptr || !*client) && loop == nullptr) return reconcile(p);
    try {
      p.entries.push_back({owner, false, nullptr});
    } catch (...) {
      if (loop != nullptr) loop->release();
      return reconcile(p);
    }
    e = &p.entries.back();
  }
  if (client != nullptr) e->client = *client;
  if (replaceLoop && e->loop != loop) {
    IRunLoop* old = e->loop;
    e->loop = loop;
    if (old != nullptr) old->release();
  } else if (loop != nullptr && e->loop == loop) {
    loop->release();  // already held once
  }
  if (!e->client && e->loop == nullptr) p.entries.erase(p.entries.begin() + (e - p.entries.data()));
  return reconcile(p);
}

}  // namespace

void addClient(const void* owner, IRunLoop* loop) noexcept {
  const bool client = true;
  apply(update(owner, &client, loop, loop != nullptr));
}

void removeClient(const void* owner) noexcept {
  const bool client = false;
  apply(update(owner, &client, nullptr, true));
}

void offerRunLoop(const void* owner, IRunLoop* loop) noexcept {
  apply(update(owner, nullptr, loop, true));
}

IRunLoop* runLoopOf(sb::FUnknown* hostObject) noexcept {
  if (hostObject == nullptr) return nullptr;
  void* obj = nullptr;
  if (hostObject->queryInterface(IRunLoop::iid, &obj) != sb::kResultOk) return nullptr;
  return static_cast<IRunLoop*>(obj);
}

}  // namespace vorlano::vst3::mainqueue
