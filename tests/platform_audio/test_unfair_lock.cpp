/*
 * Checks that os_unfair_lock excludes other threads and tracks its holder: several threads raise a
 * plain counter under the lock, then a second thread tries the lock while it is held and again
 * after its release.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/unfair_lock.h"

namespace {

TEST(UnfairLock, ExcludesUnderContention) {
  os_unfair_lock lock = OS_UNFAIR_LOCK_INIT;
  long counter = 0;  // deliberately not atomic: only the lock protects it
  constexpr int kThreads = 4, kRounds = 10000;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < kRounds; ++i) {
        os_unfair_lock_lock(&lock);
        // Reading and writing are separate steps, so two threads inside at once would store the
        // same seen + 1 and leave the total below 40000.
        const long seen = counter;
        if (i % 64 == 0) std::this_thread::yield();  // hold it long enough for waiters to sleep
        counter = seen + 1;
        os_unfair_lock_unlock(&lock);
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(counter, long(kThreads) * kRounds);
  EXPECT_EQ(lock._owner, 0u);  // free again, no waiter bit left behind
}

TEST(UnfairLock, TrylockFailsOnlyWhileAnotherThreadHoldsIt) {
  os_unfair_lock lock = OS_UNFAIR_LOCK_INIT;
  ASSERT_TRUE(os_unfair_lock_trylock(&lock));
  bool otherGotIt = true;
  std::thread([&] { otherGotIt = os_unfair_lock_trylock(&lock); }).join();
  EXPECT_FALSE(otherGotIt);
  os_unfair_lock_unlock(&lock);
  std::thread([&] {
    otherGotIt = os_unfair_lock_trylock(&lock);
    // The unlock runs on the thread that took the lock, because ownership belongs to a thread.
    if (otherGotIt) os_unfair_lock_unlock(&lock);
  }).join();
  EXPECT_TRUE(otherGotIt);
}

}  // namespace
