// The main queue and its run-loop hooks, delayed calls, serial queues and semaphores.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "platform/dispatch.h"
#include "platform/dispatch/monotonic_clock.h"

namespace {

using vorlano::platform::monotonicNs;

// The main queue outlives each test, so the fixture empties it first; otherwise the exact counts
// expected of platformDrainMainQueue, such as 2 and then 1, would include items of an earlier
// test.
class MainQueue : public ::testing::Test {
 protected:
  void SetUp() override {
    // One drain leaves items sent during it for the next, so only a count of 0 shows that nothing
    // more is ready.
    while (platformDrainMainQueue() > 0) {
    }
  }
  // Runs what other tests may have left waiting for later never counts here: this sleeps until
  // the earliest item is due, when that is within a second, then drains.
  static size_t drainWhenDue() {
    const dispatch_time_t due = platformMainQueueNextDue();
    // A due time more than a second off, DISPATCH_TIME_FOREVER included, returns 0 at once, so an
    // item that never falls due cannot hang the caller.
    if (due > monotonicNs() + NSEC_PER_SEC) return 0;
    while (monotonicNs() < due) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return platformDrainMainQueue();
  }
};

TEST_F(MainQueue, RunsItemsInOrderAndLeavesItemsSentDuringADrainForTheNext) {
  std::string order;
  dispatch_async(dispatch_get_main_queue(), [&] {
    order += 'a';
    dispatch_async(dispatch_get_main_queue(), [&] { order += 'c'; });
    // If this nested call ran anything, 'b' would land inside the item for 'a', and the outer
    // drain would no longer count 2.
    EXPECT_EQ(platformDrainMainQueue(), 0u);  // no drain inside a drain
  });
  dispatch_async(dispatch_get_main_queue(), [&] { order += 'b'; });
  EXPECT_EQ(order, "");
  // Counts 'a' and 'b' only; 'c' joined the queue while 'a' ran and waits for the next drain.
  EXPECT_EQ(platformDrainMainQueue(), 2u);
  EXPECT_EQ(order, "ab");
  EXPECT_EQ(platformDrainMainQueue(), 1u);
  EXPECT_EQ(order, "abc");
}

TEST_F(MainQueue, DelayedItemsRunByDueTimeAndNotBefore) {
  std::string order;
  const dispatch_queue_t main = dispatch_get_main_queue();
  const dispatch_time_t sent = monotonicNs();  // before the due times are taken
  // The items are sent latest first, so sending order alone would give "321"; only sorting by due
  // time gives "123".
  dispatch_after(dispatch_time(DISPATCH_TIME_NOW, 40 * NSEC_PER_MSEC), main, [&] { order += '3'; });
  dispatch_after(dispatch_time(DISPATCH_TIME_NOW, 20 * NSEC_PER_MSEC), main, [&] { order += '2'; });
  dispatch_after(DISPATCH_TIME_NOW, main, [&] { order += '1'; });
  dispatch_after(DISPATCH_TIME_FOREVER, main, [&] { order += 'x'; });  // never runs
  platformDrainMainQueue();
  // Only the first character is certain here: on a slow machine the 20 ms and 40 ms items may be
  // due by now as well.
  EXPECT_EQ(order.substr(0, 1), "1");
  while (order.size() < 3) drainWhenDue();
  EXPECT_EQ(order, "123");
  // Each due time was computed after `sent` was read, so the 40 ms item cannot be due before sent
  // + 40 ms and the bound needs no tolerance.
  EXPECT_GE(monotonicNs(), sent + 40 * NSEC_PER_MSEC);
}

TEST_F(MainQueue, WakeupHookHearsEverySendUntilRemoved) {
  std::atomic<int> wakeups{0};
  // The lambda captures nothing and gets the counter through the context pointer. The counter is
  // atomic because one send comes from another thread.
  platformSetMainQueueWakeup([](void* c) { ++*static_cast<std::atomic<int>*>(c); }, &wakeups);
  dispatch_async(dispatch_get_main_queue(), [] {});
  dispatch_after(dispatch_time(DISPATCH_TIME_NOW, NSEC_PER_MSEC), dispatch_get_main_queue(), [] {});
  std::thread([] { dispatch_async(dispatch_get_main_queue(), [] {}); }).join();
  // One plain send, one delayed send and one from another thread make 3. Nothing has been drained
  // yet, so the hook follows sending and not running.
  EXPECT_EQ(wakeups, 3);
  // The hook holds the address of a local, so it must be gone before this test returns.
  platformSetMainQueueWakeup(nullptr, nullptr);
  dispatch_async(dispatch_get_main_queue(), [] {});
  EXPECT_EQ(wakeups, 3);
  while (drainWhenDue() > 0) {
  }
}

TEST_F(MainQueue, PlatformThreadDrainsWhileStartsOutnumberStops) {
  const auto post = [] {
    // Shared ownership keeps the promise alive in the queued item after `post` has returned.
    auto done = std::make_shared<std::promise<void>>();
    dispatch_async(dispatch_get_main_queue(), [done] { done->set_value(); });
    return done->get_future();
  };
  const auto ready = [](std::future<void>& f, std::chrono::milliseconds wait) {
    return f.wait_for(wait) == std::future_status::ready;
  };
  // Two starts less one stop leave one, so the thread goes on; the second stop ends it. The
  // surplus stop must not count as -1, or the single start further down would only bring the count
  // back to 0 and the delayed item would never run.
  platformStartMainQueueThread();
  platformStartMainQueueThread();
  std::future<void> first = post();
  EXPECT_TRUE(ready(first, std::chrono::seconds(10)));
  platformStopMainQueueThread();
  std::future<void> second = post();
  EXPECT_TRUE(ready(second, std::chrono::seconds(10)));  // one start still stands
  platformStopMainQueueThread();
  platformStopMainQueueThread();  // one stop too many changes nothing
  std::future<void> third = post();
  EXPECT_FALSE(ready(third, std::chrono::milliseconds(50)));
  platformDrainMainQueue();
  EXPECT_TRUE(ready(third, std::chrono::milliseconds(0)));

  // The thread also runs delayed items at their time.
  platformStartMainQueueThread();
  std::promise<void> later;
  dispatch_after(dispatch_time(DISPATCH_TIME_NOW, 10 * NSEC_PER_MSEC), dispatch_get_main_queue(),
                 [&] { later.set_value(); });
  EXPECT_EQ(later.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
  platformStopMainQueueThread();
}

TEST(SerialQueue, RunsItsItemsInOrderOnOneThreadAndFinishesThemAtRelease) {
  const dispatch_queue_t q = dispatch_queue_create("test", nullptr);
  ASSERT_NE(q, nullptr);
  std::vector<int> order;
  std::thread::id firstThread, otherThread;
  // Sent first but due last, so 3 must come after 0, 1 and 2, which are ready at once.
  dispatch_after(dispatch_time(DISPATCH_TIME_NOW, 20 * NSEC_PER_MSEC), q, [&] { order.push_back(3); });
  for (int i = 0; i < 3; ++i) {
    // `i` is copied because the loop moves on before the item runs. `order` needs no lock: the
    // items run one at a time and the test reads it only after dispatch_release has waited for
    // them.
    dispatch_async(q, [&, i] {
      order.push_back(i);
      (i == 0 ? firstThread : otherThread) = std::this_thread::get_id();
    });
  }
  dispatch_release(q);  // waits for the delayed item too
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(firstThread, otherThread);
  EXPECT_NE(firstThread, std::this_thread::get_id());
  // A non-null attribute yields no queue; `&order` serves merely as some non-null pointer.
  EXPECT_EQ(dispatch_queue_create("attr", &order), nullptr);
}

TEST(DispatchTime, SaturatesAtBothEnds) {
  EXPECT_EQ(dispatch_time(DISPATCH_TIME_FOREVER, -5), DISPATCH_TIME_FOREVER);
  // Plain unsigned addition would wrap to 89, a time long past, and turn an endless wait into
  // none.
  EXPECT_EQ(dispatch_time(DISPATCH_TIME_FOREVER - 10, 100), DISPATCH_TIME_FOREVER);
  EXPECT_EQ(dispatch_time(DISPATCH_TIME_FOREVER - 10, 9), DISPATCH_TIME_FOREVER - 1);
  // The lower end is 1 and not 0, because 0 is DISPATCH_TIME_NOW and would be read as the present.
  EXPECT_EQ(dispatch_time(100, INT64_MIN), 1u);
  EXPECT_EQ(dispatch_time(1000, -1), 999u);
  const dispatch_time_t before = monotonicNs();
  EXPECT_GE(dispatch_time(DISPATCH_TIME_NOW, NSEC_PER_SEC), before + NSEC_PER_SEC);
}

TEST(DispatchSemaphore, CountsAndTimesOut) {
  EXPECT_EQ(dispatch_semaphore_create(-1), nullptr);
  dispatch_semaphore_t sem = dispatch_semaphore_create(1);
  EXPECT_EQ(dispatch_semaphore_wait(sem, DISPATCH_TIME_NOW), 0);
  EXPECT_NE(dispatch_semaphore_wait(sem, DISPATCH_TIME_NOW), 0);
  const dispatch_time_t deadline = dispatch_time(DISPATCH_TIME_NOW, 20 * NSEC_PER_MSEC);
  EXPECT_NE(dispatch_semaphore_wait(sem, deadline), 0);
  EXPECT_GE(monotonicNs(), deadline);  // not before its time
  // The timed-out waits took nothing, so this signal brings the count from 0 to 1 and the next
  // wait succeeds.
  EXPECT_EQ(dispatch_semaphore_signal(sem), 0);  // nobody waiting
  EXPECT_EQ(dispatch_semaphore_wait(sem, DISPATCH_TIME_NOW), 0);

  std::thread waiter([sem] { EXPECT_EQ(dispatch_semaphore_wait(sem, DISPATCH_TIME_FOREVER), 0); });
  // Gives the waiter time to block first. If it has not, the signal is counted and the wait still
  // returns 0.
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  dispatch_semaphore_signal(sem);
  waiter.join();
  dispatch_release(sem);
}

// Waiters that time out while signals arrive must neither lose nor invent a count.
TEST(DispatchSemaphore, TimeoutsRacingSignalsKeepTheCount) {
  dispatch_semaphore_t sem = dispatch_semaphore_create(0);
  // Up to 800 waits meet 500 signals, and the 20 microsecond timeouts make many waits expire close
  // to a signal.
  constexpr int kThreads = 4, kWaitsEach = 200, kSignals = 500;
  std::atomic<int> taken{0};
  std::vector<std::thread> waiters;
  for (int t = 0; t < kThreads; ++t) {
    waiters.emplace_back([&] {
      for (int i = 0; i < kWaitsEach; ++i)
        if (dispatch_semaphore_wait(sem, dispatch_time(DISPATCH_TIME_NOW, 20000)) == 0) ++taken;
    });
  }
  std::thread signaller([&] {
    for (int i = 0; i < kSignals; ++i) {
      dispatch_semaphore_signal(sem);
      if (i % 8 == 0) std::this_thread::yield();
    }
  });
  signaller.join();
  for (auto& w : waiters) w.join();
  while (dispatch_semaphore_wait(sem, DISPATCH_TIME_NOW) == 0) ++taken;
  // With all threads joined, the loop above has collected the counts left over. A lost signal
  // would make the sum less than 500, an invented one more.
  EXPECT_EQ(taken, kSignals);
  dispatch_release(sem);
}

}  // namespace
