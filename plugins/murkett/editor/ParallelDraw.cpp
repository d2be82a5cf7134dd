#include "plugins/murkett/editor/ParallelDraw.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <exception>
#include <thread>
#include <vector>

namespace murkett::editor {

unsigned helpersFor(size_t count, unsigned maxHelpers, size_t minJobsPerHelper) noexcept {
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const size_t byJobs = minJobsPerHelper == 0 ? count : count / minJobsPerHelper;
  return unsigned(std::min<size_t>({maxHelpers, cores - 1, byJobs, count > 0 ? count - 1 : 0}));
}

void drawInParallel(size_t count, unsigned maxHelpers, size_t minJobsPerHelper,
                    const std::function<void(size_t, unsigned)>& job) {
  constexpr size_t kNone = SIZE_MAX;
  std::atomic<size_t> next{0};
  auto take = [&] { return next.fetch_add(1, std::memory_order_relaxed); };
  const unsigned wanted = helpersFor(count, maxHelpers, minJobsPerHelper);
  // The job each helper gave up on. An exception must never leave a helper thread (it would end
  // the host's process): a helper that meets one stops, and the caller draws that job again.
  std::vector<size_t> dropped(wanted, kNone);
  auto helper = [&](unsigned worker) {
    size_t i = take();
    try {
      for (; i < count; i = take()) job(i, worker);
    } catch (...) {
      dropped[worker - 1] = i;
    }
  };
  std::vector<std::thread> helpers;
  try {
    helpers.reserve(wanted);
    for (unsigned k = 1; k <= wanted; ++k) helpers.emplace_back(helper, k);
  } catch (...) {
    // No (further) thread to be had: the others draw its share.
  }
  std::exception_ptr failure;
  try {
    for (size_t i = take(); i < count; i = take()) job(i, 0);
  } catch (...) {
    failure = std::current_exception();
  }
  for (std::thread& t : helpers) t.join();
  if (failure) std::rethrow_exception(failure);
  for (const size_t i : dropped)
    if (i != kNone) job(i, 0);
}

}  // namespace murkett::editor
