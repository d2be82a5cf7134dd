// Queues, delayed calls and semaphores: the small part of the system's concurrency library that the
// bridge, the listener and the reverb worker use.
//
// The main queue. Work sent to dispatch_get_main_queue() runs one item at a time, in order of due
// time and, for equal due times, in the order it was sent, on whichever thread drains the queue:
//   - the host's thread, through the VST 3 layer: its run loop, which platformSetMainQueueWakeup()
//     tells that work is waiting, or the calls it makes into the module; either way it calls
//     platformDrainMainQueue() from that thread (tests drain the same way);
//   - or a thread owned by the platform (platformStartMainQueueThread / platformStopMainQueueThread),
//     for a program that has no such thread. It is nobody's UI thread: only work that calls
//     nothing outside this module may run there.
// Drains never overlap: a second thread that drains waits for the first; a drain from inside a
// main-queue item returns 0 at once.
//
// Serial queues made by dispatch_queue_create run their items on one thread of their own, with the
// same ordering rules.
//
// Times. dispatch_time_t counts nanoseconds of the monotonic clock; DISPATCH_TIME_NOW (0) and
// DISPATCH_TIME_FOREVER (all ones) are the two special values. Every call here may be made from any
// thread. dispatch_semaphore_signal is the one call meant for a real-time thread: it takes no lock,
// allocates nothing, and enters the kernel only when a thread is waiting.
#pragma once

#include <cstdint>
#include <functional>

using dispatch_time_t = uint64_t;
constexpr dispatch_time_t DISPATCH_TIME_NOW = 0;
constexpr dispatch_time_t DISPATCH_TIME_FOREVER = ~dispatch_time_t(0);
constexpr int64_t NSEC_PER_SEC = 1000000000;
constexpr int64_t NSEC_PER_MSEC = 1000000;
constexpr int64_t NSEC_PER_USEC = 1000;

struct dispatch_queue_s;
struct dispatch_semaphore_s;
using dispatch_queue_t = dispatch_queue_s*;
using dispatch_semaphore_t = dispatch_semaphore_s*;
using dispatch_block_t = std::function<void()>;

// `when` plus `delta` nanoseconds, saturating; `when` = DISPATCH_TIME_NOW means the current time.
// FOREVER stays FOREVER.
dispatch_time_t dispatch_time(dispatch_time_t when, int64_t delta) noexcept;

// The queue drained by the main run loop (see above). Never null; never released.
dispatch_queue_t dispatch_get_main_queue() noexcept;

// A serial queue with a thread of its own. `label` is kept for debugging, `attr` must be null.
// dispatch_release runs what is already due and then every item still waiting (delayed ones at
// their time), joins the thread and frees the queue; later sends to it are not allowed.
dispatch_queue_t dispatch_queue_create(const char* label, const void* attr);
void dispatch_release(dispatch_queue_t queue) noexcept;

// Sends `block` to run on `queue` as soon as the queue gets to it / not before `when`.
// A null queue or an empty block is ignored. Blocks must not throw.
void dispatch_async(dispatch_queue_t queue, dispatch_block_t block);
void dispatch_after(dispatch_time_t when, dispatch_queue_t queue, dispatch_block_t block);

// Counting semaphores. create: null when value < 0. signal: returns non-zero when it woke a waiting
// thread. wait: 0 when the count was taken, non-zero when `timeout` passed first (a time from
// dispatch_time, DISPATCH_TIME_NOW for a poll, DISPATCH_TIME_FOREVER for no limit).
// release: frees the semaphore; nobody may be waiting on it or use it afterwards.
dispatch_semaphore_t dispatch_semaphore_create(long value);
long dispatch_semaphore_signal(dispatch_semaphore_t sem) noexcept;
long dispatch_semaphore_wait(dispatch_semaphore_t sem, dispatch_time_t timeout) noexcept;
void dispatch_release(dispatch_semaphore_t sem) noexcept;

// ---- the main run loop -----------------------------------------------------------------------------
// Runs every main-queue item that was waiting and due when the call began (items sent while it runs
// wait for the next drain, so an item that sends itself again cannot hold the caller forever).
// Returns how many ran.
size_t platformDrainMainQueue();

// The due time of the earliest waiting main-queue item, DISPATCH_TIME_FOREVER when none waits.
// Lets a run loop that has been woken for a delayed item know when to drain.
dispatch_time_t platformMainQueueNextDue() noexcept;

// `wakeup(context)` is called on the sending thread after each item is sent to the main queue (also
// for a delayed item, whose time platformMainQueueNextDue tells). It must be quick and must not
// drain the queue itself (write to an event descriptor, post to the host's loop). Null removes the
// hook; once this returns, the old hook is not called any more.
void platformSetMainQueueWakeup(void (*wakeup)(void* context), void* context);

// Counted start and stop of the platform's own main-queue thread; the thread runs while starts
// outnumber stops. Stop joins the thread when the count falls to zero (called from a main-queue item,
// the thread is left to finish that item and end by itself).
void platformStartMainQueueThread();
void platformStopMainQueueThread();
