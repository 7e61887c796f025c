#include "platform/ui/application.h"

#include <gtest/gtest.h>

#include <QThread>

#include <atomic>
#include <thread>

#include "platform/base/main_thread.h"

namespace ui {
namespace {

TEST(RunUiTaskTest, OnTheMainThreadTheTaskRunsAtOnce) {
  ASSERT_TRUE(ensureApplication());
  bool ran = false;
  runUiTask([&] { ran = true; });
  EXPECT_TRUE(ran);
}

TEST(RunUiTaskTest, FromAnotherThreadTheTaskRunsOnTheMainThread) {
  ASSERT_TRUE(ensureApplication());
  QThread* main_thread = QThread::currentThread();
  std::atomic<bool> ran{false};
  std::atomic<bool> on_main{false};
  std::thread caller([&] {
    runUiTask([&] {
      on_main = QThread::currentThread() == main_thread;
      ran = true;
    });
  });
  caller.join();
  EXPECT_FALSE(ran);  // queued, not run on the caller's thread
  EXPECT_TRUE(platform::runMainLoopUntil([&] { return ran.load(); }, 5000));
  EXPECT_TRUE(on_main);
}

}  // namespace
}  // namespace ui
