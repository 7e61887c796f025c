/*
 * Runs the watcher against a live X display and window manager, switching between two windows of
 * this process and waiting for each change to be reported.
 */
#include "platform/x11/active_window_watcher.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/base/main_thread.h"
#include "platform/x11/test_support/x11_test_client.h"
#include "platform/x11/x11_connection.h"

namespace platform {
namespace {

using testing::X11TestWindow;

TEST(ActiveWindowWatcherTest, FollowsTheWindowManagersActiveWindow) {
  auto connection = X11Connection::open();
  ASSERT_TRUE(connection);
  int changes = 0;
  ActiveWindowWatcher watcher(*connection, [&] { ++changes; });

  X11TestWindow first(100, 100, 200, 150, "first");
  X11TestWindow second(400, 100, 200, 150, "second");
  // Both windows must be mapped before either is activated.
  ASSERT_TRUE(first.waitMapped());
  ASSERT_TRUE(second.waitMapped());

  // Ending on the first window again shows that a return to an earlier window is also reported.
  for (X11TestWindow* window : {&first, &second, &first}) {
    const int before = changes;
    window->activate();
    // Focus may pass through other windows on the way; what counts is where it settles.
    EXPECT_TRUE(runMainLoopUntil(
        [&] {
          // Requiring a new callback as well as the right window keeps a state that already
          // matched from passing.
          return changes > before && watcher.activeWindow() == window->window() &&
                 watcher.activeProcessId() == getpid();
        },
        5000));
  }
}

}  // namespace
}  // namespace platform
