/*
 * Checks the concurrency limit, the starting order, cancelling and destruction of OperationQueue.
 * Operations held at a gate keep workers busy, so the tests know which operations are running and
 * which are pending before they cancel or destroy the queue.
 */
#include "platform/base/operation_queue.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include "tests/support/gate.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <set>
#include <vector>

namespace platform {
namespace {

std::string threadName() {
  // Linux limits thread names to 16 bytes with the terminator; the 14 characters of
  // "zelk_user_info" fit.
  char name[16] = {};
  pthread_getname_np(pthread_self(), name, sizeof name);
  return name;
}

TEST(OperationQueueTest, RunsAtMostTheLimitAndCancelsOnlyWhatHasNotStarted) {
  test_support::Gate gate;
  std::mutex mutex;
  std::vector<int> ran;
  std::set<std::string> names;
  std::atomic<int> running{0};
  std::atomic<int> peak{0};
  {
    OperationQueue queue("zelk_user_info", 2);
    for (int i = 0; i < 6; ++i) {
      queue.post([&, i] {
        const int now = ++running;
        int seen = peak.load();
        // A failed exchange reloads seen, so the loop ends once another thread has recorded a peak
        // at least as high.
        while (seen < now && !peak.compare_exchange_weak(seen, now)) {
        }
        {
          std::lock_guard lock(mutex);
          ran.push_back(i);
          names.insert(threadName());
        }
        gate.pass();
        --running;
      });
    }
    // With both workers held, exactly 6 - 2 = 4 operations are pending.
    ASSERT_TRUE(gate.waitForWaiting(2));
    EXPECT_EQ(queue.cancelAll(), 4u);
    // Must come before the scope ends, because the destructor joins the workers and would wait on
    // held operations.
    gate.open();
  }  // waits for the running two
  EXPECT_EQ(peak.load(), 2);
  // The two workers may record themselves in either order.
  std::sort(ran.begin(), ran.end());
  EXPECT_EQ(ran, (std::vector<int>{0, 1}));
  EXPECT_EQ(names, (std::set<std::string>{"zelk_user_info"}));
}

TEST(OperationQueueTest, StartsOperationsOldestFirstAndKeepsWorkingAfterACancel) {
  std::vector<int> order;
  std::mutex mutex;
  {
    OperationQueue queue("ordered", 1);
    EXPECT_EQ(queue.cancelAll(), 0u);
    for (int i = 0; i < 50; ++i) {
      queue.post([&, i] {
        std::lock_guard lock(mutex);
        order.push_back(i);
      });
    }
    std::atomic<bool> done{false};
    // Posted last to a single worker, so done means the 50 before it have finished. Leaving the
    // scope earlier would cancel those still pending.
    queue.post([&] { done = true; });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::yield();
    }
    ASSERT_TRUE(done);
  }
  ASSERT_EQ(order.size(), 50u);
  EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
}

TEST(OperationQueueTest, DestructionDropsPendingOperationsAndWaitsForRunningOnes) {
  test_support::Gate gate;
  std::atomic<int> finished{0};
  std::atomic<int> started{0};
  {
    OperationQueue queue("closing", 1);
    queue.post([&] {
      ++started;
      gate.pass();
      ++finished;
    });
    // Dropping the pending operation releases the running one, so the order is certain.
    std::shared_ptr<void> opener(nullptr, [&](void*) { gate.open(); });
    for (int i = 0; i < 2; ++i) {
      // Each pending operation holds a copy of opener.
      queue.post([&, opener] { ++started; });
    }
    // After this only the pending operations keep opener alive. The destructor's cancelAll
    // destroys them, which opens the gate and lets the running operation finish.
    opener.reset();
    ASSERT_TRUE(gate.waitForWaiting(1));
  }
  EXPECT_EQ(started.load(), 1);
  EXPECT_EQ(finished.load(), 1);
}

}  // namespace
}  // namespace platform
