// The one clock of the platform's queues, semaphores and listeners: nanoseconds of the monotonic
// clock, the unit of dispatch_time_t. Real-time safe (a vDSO read, no system call).
#pragma once

#include <chrono>
#include <cstdint>

namespace vorlano::platform {

inline uint64_t monotonicNs() noexcept {
  return uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(
                      std::chrono::steady_clock::now().time_since_epoch())
                      .count());
}

inline std::chrono::steady_clock::time_point steadyTimePoint(uint64_t ns) noexcept {
  return std::chrono::steady_clock::time_point(std::chrono::nanoseconds(int64_t(ns)));
}

}  // namespace vorlano::platform
