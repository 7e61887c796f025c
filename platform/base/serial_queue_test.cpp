/*
 * Runs tasks that record their order, any overlap and their thread's name, then checks the records
 * once the work is known to be finished: by the queue's destruction in one test, by a future in
 * the other.
 */
#include "platform/base/serial_queue.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <future>
#include <vector>

namespace platform {
namespace {

TEST(SerialQueueTest, RunsTasksOneAtATimeInOrderOnItsNamedThread) {
  std::vector<int> order;
  std::atomic<int> running{0};
  bool overlapped = false;
  std::string thread_name;
  {
    SerialQueue queue("zelk_browser_ui");
    for (int i = 0; i < 100; ++i) {
      queue.post([&, i] {
        // fetch_add() returns the count before adding, so anything but 0 means another task was
        // still inside its body.
        if (running.fetch_add(1) != 0) {
          overlapped = true;
        }
        order.push_back(i);
        running.fetch_sub(1);
      });
    }
    queue.post([&] {
      // Room for 15 characters and the NUL; "zelk_browser_ui" is exactly 15 long and comes back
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
  // The bounded wait makes a task that never runs fail the test instead of hanging it.
  ASSERT_EQ(future.wait_for(std::chrono::seconds(5)), std::future_status::ready);
  // Thread names keep 15 characters.
  EXPECT_EQ(future.get(), "zelk_get_user_f");
}

}  // namespace
}  // namespace platform
