/*
 * These tests check the order, exclusivity and thread names of queued tasks, and how one-off tasks
 * share idle threads. Results leave the worker threads either through the queue's destructor,
 * which joins, or through promises waited on for at most five seconds, so a stuck task fails the
 * test and does not hang it.
 */
#include "platform/base/serial_queue.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "platform/base/reusable_threads.h"

namespace platform {
namespace {

TEST(SerialQueueTest, RunsTasksOneAtATimeInOrderOnItsNamedThread) {
  // Only the worker writes these plain variables, and the test reads them after the queue's
  // destructor has joined it, so they need no lock.
  std::vector<int> order;
  std::atomic<int> running{0};
  bool overlapped = false;
  std::string thread_name;
  {
    SerialQueue queue("zelk_browser_ui");
    for (int i = 0; i < 100; ++i) {
      queue.post([&, i] {
        // The old value is 0 unless another task is still between its add and its subtract.
        if (running.fetch_add(1) != 0) {
          overlapped = true;
        }
        order.push_back(i);
        running.fetch_sub(1);
      });
    }
    queue.post([&] {
      // Fifteen characters and the terminating NUL; the label is exactly 15 long, so it comes back
      // whole.
      char name[16] = {};
      pthread_getname_np(pthread_self(), name, sizeof name);
      thread_name = name;
    });
  }  // destruction finishes what was posted
  ASSERT_EQ(order.size(), 100u);
  for (int i = 0; i < 100; ++i) {
    EXPECT_EQ(order[i], i);
  }
  EXPECT_FALSE(overlapped);
  EXPECT_EQ(thread_name, "zelk_browser_ui");
}

TEST(SerialQueueTest, RunOnceUsesAThreadOfItsOwn) {
  std::promise<std::string> name;
  SerialQueue::runOnce("zelk_get_user_face", [&] {
    char buffer[16] = {};
    pthread_getname_np(pthread_self(), buffer, sizeof buffer);
    name.set_value(buffer);
  });
  auto future = name.get_future();
  ASSERT_EQ(future.wait_for(std::chrono::seconds(5)), std::future_status::ready);
  // Thread names keep 15 characters.
  EXPECT_EQ(future.get(), "zelk_get_user_f");
}

TEST(SerialQueueTest, RunOnceTakesAThreadLeftIdleByAnEarlierTaskNeverABusyOne) {
  struct Ran {
    std::thread::id thread;
    int tasks_on_thread;
  };
  const auto run = [](std::function<void()> wait) {
    // std::function needs a copyable callable and a promise can only be moved, hence the shared
    // pointer.
    auto ran = std::make_shared<std::promise<Ran>>();
    SerialQueue::runOnce("zelk_test_reuse", [ran, wait = std::move(wait)] {
      // One counter per thread, kept between tasks: 1 on the first run of this lambda there, 2 on
      // the next.
      thread_local int tasks = 0;
      // Reported before waiting, so the caller learns the thread while the task still occupies it.
      ran->set_value({std::this_thread::get_id(), ++tasks});
      wait();
    });
    return ran->get_future();
  };
  // The future is ready before the task returns, so the thread turns idle a little later; this
  // polls for up to 500 times 10 ms.
  const auto waitForIdle = [](size_t count) {
    for (int i = 0; i < 500 && ReusableThreads::instance().idleCount() < count; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return ReusableThreads::instance().idleCount() >= count;
  };
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  auto busy = run([released] { released.wait(); });
  ASSERT_EQ(busy.wait_for(std::chrono::seconds(5)), std::future_status::ready);
  const Ran held = busy.get();
  auto done = run([] {});
  ASSERT_EQ(done.wait_for(std::chrono::seconds(5)), std::future_status::ready);
  EXPECT_NE(done.get().thread, held.thread);  // the first is busy: never handed a second task
  ASSERT_TRUE(waitForIdle(1));
  // The next task goes to a thread that has run one before, not to a new thread.
  auto again = run([] {});
  ASSERT_EQ(again.wait_for(std::chrono::seconds(5)), std::future_status::ready);
  const Ran reused = again.get();
  EXPECT_NE(reused.thread, held.thread);
  EXPECT_GE(reused.tasks_on_thread, 2);
  release.set_value();
}

}  // namespace
}  // namespace platform
