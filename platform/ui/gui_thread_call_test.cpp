#include "platform/ui/gui_thread_call.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/base/main_thread.h"

namespace ui {
namespace {

TEST(GuiThreadCallTest, HostThreadsGetTheAnswerFromTheMainThread) {
  const std::thread::id main_id = std::this_thread::get_id();
  std::atomic<bool> finished{false};
  std::optional<std::thread::id> ran_on;
  std::thread host([&] {
    ran_on = callOnGuiThread<std::thread::id>([] { return std::this_thread::get_id(); }, "test");
    finished = true;
  });
  EXPECT_TRUE(platform::runMainLoopUntil([&] { return finished.load(); }, 5000));
  host.join();
  ASSERT_TRUE(ran_on.has_value());
  EXPECT_EQ(*ran_on, main_id);
  // On the main thread the work runs at once.
  EXPECT_EQ(callOnGuiThread<int>([] { return 7; }, "test"), 7);
}

TEST(GuiThreadCallTest, ABlockedMainThreadMeansNoAnswerNotAHang) {
  std::optional<int> answer{-1};
  // The main thread does not iterate while the host thread asks.
  std::thread([&] { answer = callOnGuiThread<int>([] { return 1; }, "test"); }).join();
  EXPECT_FALSE(answer.has_value());
  // The late task still runs on the main thread without harm.
  platform::runMainLoopUntil([] { return false; }, 50);
}

}  // namespace
}  // namespace ui
