// Whether a piece of work (a render that might never end) returns within a time limit. The work
// runs on a thread of its own; a render caught in an endless loop cannot be stopped from outside,
// so work that overruns is left running on its detached thread and the caller fails its test.
// Whatever the work touches must therefore be owned by the work itself (captured by value, or
// through a shared_ptr), never borrowed from the test's stack.
#pragma once

#include <chrono>
#include <future>
#include <memory>
#include <thread>
#include <utility>

namespace vorlano::test {

template <class Work>
bool finishesWithin(double seconds, Work work) {
  auto done = std::make_shared<std::promise<void>>();
  std::future<void> finished = done->get_future();
  std::thread runner([done, work = std::move(work)]() mutable {
    work();
    done->set_value();
  });
  if (finished.wait_for(std::chrono::duration<double>(seconds)) == std::future_status::ready) {
    runner.join();
    return true;
  }
  runner.detach();
  return false;
}

}  // namespace vorlano::test
