#include "plugins/murkett/editor/ParallelDraw.h"

#include <algorithm>
#include <atomic>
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
  std::atomic<size_t> next{0};
  auto work = [&](unsigned worker) {
    for (size_t i = next.fetch_add(1, std::memory_order_relaxed); i < count;
         i = next.fetch_add(1, std::memory_order_relaxed)) {
      job(i, worker);
    }
  };
  std::vector<std::thread> helpers;
  const unsigned wanted = helpersFor(count, maxHelpers, minJobsPerHelper);
  for (unsigned k = 1; k <= wanted; ++k) {
    try {
      helpers.emplace_back(work, k);
    } catch (...) {
      break;  // no thread to be had: the others draw its share
    }
  }
  work(0);
  for (std::thread& t : helpers) t.join();
}

}  // namespace murkett::editor
