#include "tests/support/alloc_trap.h"

#include <dlfcn.h>
#include <pthread.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <new>

// The replacements must be visible to the shared libraries (the C++ runtime allocates too).
#define VORLANO_EXPORT __attribute__((visibility("default")))

namespace {

// Plain thread-locals of the executable: static TLS, no allocation to reach them.
thread_local size_t tAllocations = 0;
thread_local size_t tLocks = 0;

}  // namespace

namespace vorlano::test {

AllocTrap::AllocTrap() noexcept : allocationsAtStart_(tAllocations), locksAtStart_(tLocks) {}

size_t AllocTrap::allocations() const noexcept { return tAllocations - allocationsAtStart_; }

size_t AllocTrap::locks() const noexcept { return tLocks - locksAtStart_; }

}  // namespace vorlano::test

// ---- malloc family (not under the address or thread sanitizer, which replace it themselves) -----------
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VORLANO_SANITIZER_OWNS_MALLOC 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define VORLANO_SANITIZER_OWNS_MALLOC 1  // clang spells it this way
#endif
#endif
#if defined(VORLANO_SANITIZER_OWNS_MALLOC)
namespace {
void* rawAlloc(size_t size) { return std::malloc(size); }
void* rawAlignedAlloc(size_t alignment, size_t size) {
  void* p = nullptr;
  return posix_memalign(&p, alignment, size) == 0 ? p : nullptr;
}
}  // namespace
#else
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);

VORLANO_EXPORT void* malloc(size_t size) noexcept {
  ++tAllocations;
  return __libc_malloc(size);
}
VORLANO_EXPORT void* calloc(size_t count, size_t size) noexcept {
  ++tAllocations;
  return __libc_calloc(count, size);
}
VORLANO_EXPORT void* realloc(void* p, size_t size) noexcept {
  ++tAllocations;
  return __libc_realloc(p, size);
}
VORLANO_EXPORT void* memalign(size_t alignment, size_t size) noexcept {
  ++tAllocations;
  return __libc_memalign(alignment, size);
}
VORLANO_EXPORT void* aligned_alloc(size_t alignment, size_t size) noexcept {
  ++tAllocations;
  return __libc_memalign(alignment, size);
}
VORLANO_EXPORT int posix_memalign(void** out, size_t alignment, size_t size) noexcept {
  if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
  ++tAllocations;
  void* p = __libc_memalign(alignment, size);
  if (!p) return ENOMEM;
  *out = p;
  return 0;
}
}
namespace {
// operator new counts itself and goes to the C library directly, so it is counted once.
void* rawAlloc(size_t size) { return __libc_malloc(size); }
void* rawAlignedAlloc(size_t alignment, size_t size) { return __libc_memalign(alignment, size); }
}  // namespace
#endif

// ---- operator new and delete ------------------------------------------------------------------------------
namespace {

void* countedNew(size_t size, size_t alignment, bool mayThrow) {
  ++tAllocations;
  if (size == 0) size = 1;
  for (;;) {
    void* p = alignment <= alignof(std::max_align_t) ? rawAlloc(size) : rawAlignedAlloc(alignment, size);
    if (p) return p;
    std::new_handler handler = std::get_new_handler();
    if (!handler) {
      if (mayThrow) throw std::bad_alloc();
      return nullptr;
    }
    handler();
  }
}

}  // namespace

VORLANO_EXPORT void* operator new(size_t size) { return countedNew(size, 0, true); }
VORLANO_EXPORT void* operator new[](size_t size) { return countedNew(size, 0, true); }
VORLANO_EXPORT void* operator new(size_t size, const std::nothrow_t&) noexcept {
  return countedNew(size, 0, false);
}
VORLANO_EXPORT void* operator new[](size_t size, const std::nothrow_t&) noexcept {
  return countedNew(size, 0, false);
}
VORLANO_EXPORT void* operator new(size_t size, std::align_val_t a) {
  return countedNew(size, size_t(a), true);
}
VORLANO_EXPORT void* operator new[](size_t size, std::align_val_t a) {
  return countedNew(size, size_t(a), true);
}
VORLANO_EXPORT void* operator new(size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  return countedNew(size, size_t(a), false);
}
VORLANO_EXPORT void* operator new[](size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  return countedNew(size, size_t(a), false);
}
VORLANO_EXPORT void operator delete(void* p) noexcept { std::free(p); }
VORLANO_EXPORT void operator delete[](void* p) noexcept { std::free(p); }
VORLANO_EXPORT void operator delete(void* p, size_t) noexcept { std::free(p); }
VORLANO_EXPORT void operator delete[](void* p, size_t) noexcept { std::free(p); }
VORLANO_EXPORT void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
VORLANO_EXPORT void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
VORLANO_EXPORT void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
VORLANO_EXPORT void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
VORLANO_EXPORT void operator delete(void* p, size_t, std::align_val_t) noexcept { std::free(p); }
VORLANO_EXPORT void operator delete[](void* p, size_t, std::align_val_t) noexcept { std::free(p); }
VORLANO_EXPORT void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  std::free(p);
}
VORLANO_EXPORT void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  std::free(p);
}

// ---- mutex locks and one-time initialisation of function-local statics -------------------------------
namespace {

// The system's definition of `name` (the next one after ours), looked up once.
template <class Fn>
Fn systems(std::atomic<Fn>& cached, const char* name) {
  Fn fn = cached.load(std::memory_order_acquire);
  if (!fn) {
    // The loader resolves this under its own lock, which does not come back through here.
    fn = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
    cached.store(fn, std::memory_order_release);
  }
  return fn;
}

using LockFn = int (*)(pthread_mutex_t*);
std::atomic<LockFn> gRealLock{nullptr};
LockFn realLock() { return systems(gRealLock, "pthread_mutex_lock"); }

using GuardFn = int (*)(long long*);
std::atomic<GuardFn> gRealGuard{nullptr};
GuardFn realGuard() { return systems(gRealGuard, "__cxa_guard_acquire"); }

[[maybe_unused]] const LockFn kResolvedAtStart = realLock();
[[maybe_unused]] const GuardFn kGuardResolvedAtStart = realGuard();

}  // namespace

extern "C" VORLANO_EXPORT int pthread_mutex_lock(pthread_mutex_t* mutex) noexcept {
  ++tLocks;
  return realLock()(mutex);
}

// Compiled code calls this only while a static's guard still reads "not built": its first use
// builds it under the runtime's guard, and waits on a futex while another thread does.
extern "C" VORLANO_EXPORT int __cxa_guard_acquire(long long* guard) noexcept {
  ++tLocks;
  return realGuard()(guard);
}
