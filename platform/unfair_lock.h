// A short, non-allocating mutual-exclusion lock for data that a real-time thread touches briefly
// (the instruments' MIDI queue). Not recursive: locking it twice on one thread is a programming error.
//
// The lock word holds the owner's kernel thread id (0 when free). An uncontended lock and unlock is
// one compare-and-swap; under contention the kernel's priority-inheriting futex takes over, so a
// low-priority thread holding the lock is boosted while the audio thread waits for it. The thread id
// is cached per thread (static TLS, so a bundle loaded with dlopen pays no allocation on first use).
//
// Any thread may lock; only the owner may unlock. A zero-filled lock (OS_UNFAIR_LOCK_INIT) is free.
#pragma once

#include <cstdint>

struct os_unfair_lock {
  uint32_t _owner;
};
using os_unfair_lock_t = os_unfair_lock*;
#define OS_UNFAIR_LOCK_INIT (os_unfair_lock{0})

void os_unfair_lock_lock(os_unfair_lock_t lock) noexcept;
void os_unfair_lock_unlock(os_unfair_lock_t lock) noexcept;
// true when the lock was free and is now held by the caller.
bool os_unfair_lock_trylock(os_unfair_lock_t lock) noexcept;
