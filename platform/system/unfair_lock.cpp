// Priority-inheriting lock on the kernel's PI futex protocol: the word is 0 or the owner's thread
// id (with the kernel's waiters bit when someone sleeps on it). Only contention enters the kernel.
#include "platform/unfair_lock.h"

#include <linux/futex.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>

// The thread sanitizer cannot see a lock handed over inside the kernel (the priority-inheriting
// futex): it is told of every acquire and release, so what the lock guards is seen as ordered.
#if defined(__SANITIZE_THREAD__)
#define VORLANO_TSAN_LOCK 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define VORLANO_TSAN_LOCK 1
#endif
#endif
#ifdef VORLANO_TSAN_LOCK
extern "C" void __tsan_acquire(void* addr);
extern "C" void __tsan_release(void* addr);
#define VORLANO_LOCK_ACQUIRED(lock) __tsan_acquire(lock)
#define VORLANO_LOCK_RELEASING(lock) __tsan_release(lock)
#else
#define VORLANO_LOCK_ACQUIRED(lock) ((void)0)
#define VORLANO_LOCK_RELEASING(lock) ((void)0)
#endif

namespace {

// Static TLS: a bundle loaded with dlopen would otherwise get this variable through a lazily
// allocated TLS block, an allocation on the audio thread's first lock.
__attribute__((tls_model("initial-exec"))) thread_local uint32_t tThreadId = 0;

uint32_t currentThreadId() noexcept {
  uint32_t id = tThreadId;
  if (id == 0) {
    id = uint32_t(syscall(SYS_gettid));
    tThreadId = id;
  }
  return id;
}

// A forked child is a new thread with the parent's TLS contents.
[[maybe_unused]] const int kForgetThreadIdInChild = pthread_atfork(nullptr, nullptr, [] { tThreadId = 0; });

void cpuRelax() noexcept {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#elif defined(__aarch64__)
  asm volatile("yield");
#endif
}

// A holder that is about to let go is cheaper to wait for on the processor than in the kernel,
// whose hand-over needs a context switch. Once a waiter sleeps, the word is never 0 again until the
// kernel has handed the lock over, so spinning is only worth it while nobody sleeps.
constexpr int kSpins = 100;

bool spinAcquire(std::atomic_ref<uint32_t> word, uint32_t self) noexcept {
  for (int i = 0; i < kSpins; ++i) {
    uint32_t seen = word.load(std::memory_order_relaxed);
    if (seen & FUTEX_WAITERS) return false;
    if (seen == 0 && word.compare_exchange_weak(seen, self, std::memory_order_acquire)) return true;
    cpuRelax();
  }
  return false;
}

long futex(uint32_t* word, int op) noexcept {
  return syscall(SYS_futex, word, op, 0, nullptr, nullptr, 0);
}

}  // namespace

void os_unfair_lock_lock(os_unfair_lock_t lock) noexcept {
  const uint32_t self = currentThreadId();
  const std::atomic_ref<uint32_t> word(lock->_owner);
  uint32_t expected = 0;
  if (!word.compare_exchange_strong(expected, self, std::memory_order_acquire) && !spinAcquire(word, self)) {
    while (futex(&lock->_owner, FUTEX_LOCK_PI_PRIVATE) != 0) {
      if (errno == EINTR || errno == EAGAIN) continue;  // interrupted, or the owner is exiting
      abort();  // EDEADLK: the caller already holds it; anything else is a corrupt lock word
    }
  }
  VORLANO_LOCK_ACQUIRED(lock);
}

void os_unfair_lock_unlock(os_unfair_lock_t lock) noexcept {
  VORLANO_LOCK_RELEASING(lock);
  uint32_t expected = currentThreadId();
  if (std::atomic_ref<uint32_t>(lock->_owner)
          .compare_exchange_strong(expected, 0, std::memory_order_release))
    return;
  // Waiters are flagged in the word: the kernel hands the lock to the most urgent of them.
  futex(&lock->_owner, FUTEX_UNLOCK_PI_PRIVATE);
}

bool os_unfair_lock_trylock(os_unfair_lock_t lock) noexcept {
  uint32_t expected = 0;
  if (!std::atomic_ref<uint32_t>(lock->_owner)
           .compare_exchange_strong(expected, currentThreadId(), std::memory_order_acquire))
    return false;
  VORLANO_LOCK_ACQUIRED(lock);
  return true;
}
