// Counting semaphores. The count lives in an atomic; a negative count is the number of threads
// waiting, and only then does a signal touch the kernel semaphore behind it. That keeps signal free
// of locks and system calls when nobody waits, which lets a real-time thread wake a worker.
#include <semaphore.h>

#include <atomic>
#include <cerrno>
#include <ctime>

#include "platform/dispatch.h"

struct dispatch_semaphore_s {
  std::atomic<long> count;
  sem_t kernel;
};

namespace {

// Waits for one post of the kernel semaphore; false when the deadline passed first.
bool waitKernel(sem_t* sem, dispatch_time_t deadline) noexcept {
  timespec at{};
  if (deadline != DISPATCH_TIME_FOREVER) {
    at.tv_sec = time_t(deadline / 1000000000u);
    at.tv_nsec = long(deadline % 1000000000u);
  }
  for (;;) {
    const int r = deadline == DISPATCH_TIME_FOREVER ? sem_wait(sem)
                                                    : sem_clockwait(sem, CLOCK_MONOTONIC, &at);
    if (r == 0) return true;
    if (errno != EINTR) return false;
  }
}

}  // namespace

dispatch_semaphore_t dispatch_semaphore_create(long value) {
  if (value < 0) return nullptr;
  auto* sem = new dispatch_semaphore_s;
  sem->count.store(value);
  sem_init(&sem->kernel, 0, 0);
  return sem;
}

long dispatch_semaphore_signal(dispatch_semaphore_t sem) noexcept {
  if (!sem) return 0;
  if (sem->count.fetch_add(1, std::memory_order_acq_rel) >= 0) return 0;
  sem_post(&sem->kernel);
  return 1;
}

long dispatch_semaphore_wait(dispatch_semaphore_t sem, dispatch_time_t timeout) noexcept {
  if (!sem) return -1;
  if (sem->count.fetch_sub(1, std::memory_order_acq_rel) > 0) return 0;
  if (timeout != DISPATCH_TIME_NOW && waitKernel(&sem->kernel, timeout)) return 0;
  // Timed out: take back the waiter's place in the count, unless a signal has already counted this
  // waiter, in which case its post is on the way and must be consumed.
  long seen = sem->count.load(std::memory_order_acquire);
  while (seen < 0) {
    if (sem->count.compare_exchange_weak(seen, seen + 1, std::memory_order_acq_rel)) return 1;
  }
  waitKernel(&sem->kernel, DISPATCH_TIME_FOREVER);
  return 0;
}

void dispatch_release(dispatch_semaphore_t sem) noexcept {
  if (!sem) return;
  sem_destroy(&sem->kernel);
  delete sem;
}
