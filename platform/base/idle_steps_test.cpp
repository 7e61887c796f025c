#include "platform/base/idle_steps.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/main_thread.h"

namespace platform {
namespace {

TEST(IdleStepsTest, StepsRunInOrderOnTheMainThreadEachUntilItIsDone) {
  const auto main_id = std::this_thread::get_id();
  std::vector<std::string> ran;
  std::vector<std::thread::id> threads;
  int repeats = 0;
  // The host thread runs on meanwhile: nothing but the hand-over orders its chain before the
  // main thread's use of it (ThreadSanitizer checks that one).
  std::thread host([&] {
    runInIdleSteps({[&] {
                      ran.push_back("a");
                      threads.push_back(std::this_thread::get_id());
                      return false;
                    },
                    [&] {
                      ran.push_back("b");
                      threads.push_back(std::this_thread::get_id());
                      return ++repeats < 3;  // more to do twice
                    },
                    [&] {
                      ran.push_back("c");
                      threads.push_back(std::this_thread::get_id());
                      return false;
                    }});
  });
  EXPECT_TRUE(ran.empty());
  ASSERT_TRUE(runMainLoopUntil([&] { return ran.size() == 5; }, 5000));
  EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "b", "b", "c"}));
  for (const auto& id : threads) {
    EXPECT_EQ(id, main_id);
  }
  // Done: nothing runs again.
  runMainLoopUntil([] { return false; }, 50);
  EXPECT_EQ(ran.size(), 5u);
  host.join();
}

TEST(IdleStepsTest, TheHostsWorkGoesBeforeEveryStep) {
  std::vector<std::string> ran;
  // Work that arrives while the chain waits runs first, also work a step itself makes.
  runInIdleSteps({[&] {
                    ran.push_back("step 1");
                    postToMain([&] { ran.push_back("task from step 1"); });
                    return false;
                  },
                  [&] {
                    ran.push_back("step 2");
                    return false;
                  }});
  postToMain([&] { ran.push_back("task"); });
  g_timeout_add(
      0,
      [](gpointer data) {
        static_cast<std::vector<std::string>*>(data)->push_back("timer");
        return G_SOURCE_REMOVE;
      },
      &ran);
  ASSERT_TRUE(runMainLoopUntil([&] { return ran.size() == 5; }, 5000));
  const auto at = [&](const char* what) { return std::find(ran.begin(), ran.end(), what); };
  EXPECT_LT(at("task"), at("step 1"));
  EXPECT_LT(at("timer"), at("step 1"));
  EXPECT_EQ(std::vector<std::string>(at("step 1"), ran.end()),
            (std::vector<std::string>{"step 1", "task from step 1", "step 2"}));
}

}  // namespace
}  // namespace platform
