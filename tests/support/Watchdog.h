// A guard for work that must end: it runs on a thread of its own while the test waits at most a
// given time. A hung thread cannot be stopped, so a hang ends the test program at once with a
// failure, rather than when CTest's timeout finally strikes.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <string>
#include <thread>

namespace vorlano::test {

inline void finishesWithin(std::chrono::seconds limit, const std::string& what, const std::function<void()>& work) {
  std::packaged_task<void()> task(work);
  std::future<void> done = task.get_future();
  std::thread worker(std::move(task));
  if (done.wait_for(limit) != std::future_status::ready) {
    ADD_FAILURE() << what << " did not finish within " << limit.count() << " s";
    std::fflush(nullptr);
    std::_Exit(1);
  }
  worker.join();
  done.get();
}

}  // namespace vorlano::test
