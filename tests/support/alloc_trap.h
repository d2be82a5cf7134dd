// Counting what a stretch of code does on the calling thread that a real-time path must not do:
// heap allocations (malloc family and every operator new), mutex locks (pthread_mutex_lock,
// which std::mutex uses) and first uses of function-local statics (their guarded one-time
// initialisation, which may wait for another thread), counted as locks. Linking this library into
// a test replaces the process's allocation, lock and static-guard entry points with counting ones
// that forward to the system's.
//
//   vorlano::test::AllocTrap trap;
//   AudioUnitRender(...);
//   EXPECT_EQ(trap.allocations(), 0u);
//   EXPECT_EQ(trap.locks(), 0u);
//
// Counts are per thread, so other threads (the test runner, workers) do not disturb them. Under
// the address or thread sanitizer only operator new is counted (the sanitizer owns malloc). Allocations made inside
// the C library by its own internal calls are not seen.
#pragma once

#include <cstddef>

namespace vorlano::test {

class AllocTrap {
 public:
  AllocTrap() noexcept;
  AllocTrap(const AllocTrap&) = delete;
  AllocTrap& operator=(const AllocTrap&) = delete;

  // Since construction, on the constructing thread.
  size_t allocations() const noexcept;
  size_t locks() const noexcept;

 private:
  size_t allocationsAtStart_;
  size_t locksAtStart_;
};

}  // namespace vorlano::test
