/*
 * Checks one-shot timers on the real main loop, then on virtual time. The real-time cases use
 * delays of 10 or 20 ms and keep the loop spinning past them, so that a run which should have been
 * cancelled would show up. The virtual case moves the clock by hand and can check exact order.
 */
#include "platform/ui/one_shot_timer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/base/main_thread.h"
#include "platform/ui/test_support/virtual_time.h"

namespace ui {
namespace {

TEST(OneShotTimerTest, RunsOnceOnTheMainLoopAndRestartReplacesThePendingRun) {
  auto timer = OneShotTimer::create();
  std::vector<std::string> runs;
  timer->start(0.01, [&] { runs.push_back("first"); });
  timer->start(0.02, [&] { runs.push_back("second"); });
  EXPECT_TRUE(timer->isRunning());
  ASSERT_TRUE(platform::runMainLoopUntil([&] { return !runs.empty(); }, 5000));
  // Spins for another 50 ms, as the replaced task or a repeat would need time to appear.
  platform::runMainLoopUntil([] { return false; }, 50);
  EXPECT_EQ(runs, std::vector<std::string>{"second"});
  EXPECT_FALSE(timer->isRunning());
}

TEST(OneShotTimerTest, StopAndDestructionCancel) {
  int runs = 0;
  auto stopped = OneShotTimer::create();
  stopped->start(0.01, [&] { ++runs; });
  stopped->stop();
  auto destroyed = OneShotTimer::create();
  destroyed->start(0.01, [&] { ++runs; });
  destroyed.reset();
  platform::runMainLoopUntil([] { return false; }, 60);
  EXPECT_EQ(runs, 0);
}

TEST(VirtualTimeTest, AdvanceRunsDueTasksInOrderIncludingOnesStartedOnTheWay) {
  // Declared before the timers, so that create gives them this clock.
  test::VirtualTime time;
  auto a = OneShotTimer::create();
  auto b = OneShotTimer::create();
  std::vector<std::string> runs;
  a->start(6.0, [&] {
    runs.push_back("a at " + std::to_string(static_cast<int>(time.now())));
    b->start(1.0, [&] { runs.push_back("b again"); });
  });
  b->start(2.0, [&] { runs.push_back("b"); });
  EXPECT_DOUBLE_EQ(time.nextDueIn(), 2.0);
  // Stops just short of 6, so only b, due at 2, has run.
  time.advance(5.99);
  EXPECT_EQ(runs, std::vector<std::string>{"b"});
  // Reaches 7.0: a runs at 6 and starts b for one second later, which is due within the same
  // advance.
  time.advance(1.01);
  EXPECT_EQ(runs, (std::vector<std::string>{"b", "a at 6", "b again"}));
  // A negative value means that nothing is pending.
  EXPECT_LT(time.nextDueIn(), 0);
}

}  // namespace
}  // namespace ui
