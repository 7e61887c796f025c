#include "platform/base/main_thread.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {
namespace {

TEST(PostToMainTest, RunsLaterOnTheMainThreadInPostingOrder) {
  std::vector<int> order;
  bool ran_inline = true;
  postToMain([&] { order.push_back(1); });
  // Sampled before the loop has run, so a task run inline by postToMain would show up here.
  ran_inline = !order.empty();
  postToMain([&] {
    order.push_back(2);
    // A task posted by a task runs after the ones already queued.
    postToMain([&] { order.push_back(4); });
  });
  postToMain([&] { order.push_back(3); });
  EXPECT_FALSE(ran_inline);
  // Task 4 is posted while the batch of 1, 2 and 3 runs, so it falls into the next batch.
  ASSERT_TRUE(runMainLoopUntil([&] { return order.size() == 4; }, 5000));
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
}

TEST(PostToMainTest, TasksFromOtherThreadsRunOnTheMainThread) {
  const auto main_id = std::this_thread::get_id();
  std::mutex mutex;
  std::vector<std::thread::id> ran_on;
  std::vector<std::thread> posters;
  for (int i = 0; i < 4; ++i) {
    posters.emplace_back([&] {
      for (int k = 0; k < 50; ++k) {
        postToMain([&] {
          std::lock_guard lock(mutex);
          ran_on.push_back(std::this_thread::get_id());
        });
      }
    });
  }
  for (auto& t : posters) {
    t.join();
  }
  // The posters have joined, so all 4 * 50 = 200 tasks are already queued.
  ASSERT_TRUE(runMainLoopUntil(
      [&] {
        std::lock_guard lock(mutex);
        return ran_on.size() == 200;
      },
      5000));
  for (auto id : ran_on) {
    EXPECT_EQ(id, main_id);
  }
  EXPECT_TRUE(isMainThread());
  bool worker_is_main = true;
  std::thread([&] { worker_is_main = isMainThread(); }).join();
  EXPECT_FALSE(worker_is_main);
}

// A post must wake a main thread that sleeps in poll, and a main thread that was busy must
// find what was posted meanwhile without waiting for anything else to wake it.
TEST(PostToMainTest, WakesAMainThreadBlockedInPollAndServesOneThatWasBusy) {
  GMainContext* context = g_main_context_default();
  bool gave_up = false;
  // Only the guard's own source could end a blocking iteration that the post failed to wake.
  const guint guard = g_timeout_add_seconds(
      10, [](gpointer flag) { return *static_cast<bool*>(flag) = true, G_SOURCE_REMOVE; },
      &gave_up);
  for (const auto delay : {std::chrono::milliseconds(50), std::chrono::milliseconds(0)}) {
    std::atomic<bool> ran{false};
    std::thread poster([&] {
      std::this_thread::sleep_for(delay);
      postToMain([&] { ran = true; });
    });
    if (delay.count() == 0) {
      poster.join();  // posted while this thread did not iterate at all
    }
    while (!ran && !gave_up) {
      g_main_context_iteration(context, TRUE);
    }
    if (poster.joinable()) {
      poster.join();
    }
    EXPECT_TRUE(ran) << "posted after " << delay.count() << " ms";
  }
  EXPECT_FALSE(gave_up);
  if (!gave_up) {
    g_source_remove(guard);
  }
}

// Takes every descriptor below a limit lowered to them, then blocks in poll until a task posted
// from another thread runs; exits with 0 then (SIGALRM ends a loop that is never woken).
[[noreturn]] void postWithNoDescriptorLeft() {
  alarm(10);
  GMainContext* context = g_main_context_default();
  // The poster is a GLib thread started before the descriptors run out: the sanitizers' checks of
  // a std::thread's state object need descriptors of their own.
  struct Flags {
    std::atomic<bool> polling{false};
    std::atomic<bool> ran{false};
  } flags;
  GThread* poster = g_thread_new(
      "poster",
      [](gpointer data) -> gpointer {
        auto* f = static_cast<Flags*>(data);
        while (!f->polling) {
          g_usleep(1000);
        }
        g_usleep(50 * 1000);
        postToMain([f] { f->ran = true; });
        return nullptr;
      },
      &flags);
  const rlim_t limit = static_cast<rlim_t>(::dup(0)) + 1;
  const rlimit no_more{limit, limit};
  setrlimit(RLIMIT_NOFILE, &no_more);
  while (::dup(0) >= 0) {
  }
  const int spare = ::eventfd(0, 0);
  if (spare >= 0) {
    std::_Exit(2);  // a descriptor could still be made: nothing here would be tested
  }
  // The queue is made now, without a descriptor; its source's attaching woke the loop itself.
  bool first = false;
  postToMain([&] { first = true; });
  while (!first) {
    g_main_context_iteration(context, FALSE);
  }
  flags.polling = true;
  while (!flags.ran) {
    g_main_context_iteration(context, TRUE);
  }
  g_thread_join(poster);
  std::_Exit(0);
}

// A process with no descriptor left still gets its posted tasks run: the queue then wakes the
// main thread through the context's own wake-up.
TEST(PostToMainDeathTest, WakesTheMainThreadWhenNoDescriptorIsLeft) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(postWithNoDescriptorLeft(), ::testing::ExitedWithCode(0), "");
}

TEST(MainThreadCheckDeathTest, StopsWorkThatRunsOffTheMainThread) {
  // This style starts the test program afresh for the death check instead of only forking a
  // process that may have threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  TRELLIS_ASSERT_MAIN_THREAD();  // the main thread passes
  EXPECT_DEATH(std::thread([] { TRELLIS_ASSERT_MAIN_THREAD(); }).join(),
               "main_thread_test.cpp:[0-9]+: .* runs off the main thread");
}

}  // namespace
}  // namespace platform
