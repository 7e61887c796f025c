#include "platform/x11/window_list.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>

#include "platform/base/main_thread.h"
#include "platform/x11/test_support/x11_test_client.h"
#include "platform/x11/x11_connection.h"

namespace platform {
namespace {

using testing::X11TestWindow;

class WindowListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    connection_ = X11Connection::open();
    // A fatal failure here keeps the test body from running, so tests can dereference the
    // connection freely.
    ASSERT_TRUE(connection_);
  }

  // Waits until the window manager lists the windows with these ids, front to back, at the top
  // of the stack; returns the listing.
  std::vector<WindowRecord> waitForTopmost(const std::vector<unsigned long>& ids) {
    std::vector<WindowRecord> listed;
    // The outcome of the wait is not passed on. After a timeout the caller gets the last listing
    // that was long enough, or an empty one, and must check it.
    runMainLoopUntil(
        [&] {
          auto windows = listOnScreenWindows(*connection_);
          // Also guards the indexing below, which reads one entry for each id.
          if (!windows || windows->size() < ids.size()) {
            return false;
          }
          listed = *windows;
          for (size_t i = 0; i < ids.size(); ++i) {
            if (listed[i].window != ids[i]) {
              return false;
            }
          }
          return true;
        },
        5000);
    return listed;
  }

  std::unique_ptr<X11Connection> connection_;
};

TEST_F(WindowListTest, DescribesEachWindowFrontToBack) {
  X11TestWindow back(100, 100, 300, 200, "plain");
  X11TestWindow front(150, 150, 320, 240, "图片查看器");
  ASSERT_TRUE(back.waitMapped());
  ASSERT_TRUE(front.waitMapped());
  front.setOpacity(0.5);
  // Sent once both windows are mapped, so the expected order rests on this request and not on
  // which window was mapped first.
  front.activate();
  auto listed = waitForTopmost({front.window(), back.window()});
  ASSERT_GE(listed.size(), 2u);

  const WindowRecord& record = listed[0];
  EXPECT_EQ(record.title, "图片查看器");
  EXPECT_EQ(record.owner_name, "TestWindow");
  // The test windows are separate X clients but live in this process, so they carry its pid.
  EXPECT_EQ(record.owner_pid, getpid());
  // The client stores 0.5 * 4294967295 cut to 2147483647, which reads back about 1e-10 below 0.5,
  // well inside the tolerance.
  EXPECT_NEAR(record.opacity, 0.5, 1e-6);
  EXPECT_EQ(record.layer, 0);
  // The bounds hold the client area wherever the window manager put it, and the frame with it.
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  front.rootGeometry(x, y, width, height);
  EXPECT_LE(record.x, x);
  EXPECT_LE(record.y, y);
  EXPECT_GE(record.x + record.width, x + width);
  EXPECT_GE(record.y + record.height, y + height);
  // Strictly greater, so this needs a window manager that draws a frame with some height.
  EXPECT_GT(record.height, height) << "the title bar of the frame is part of the window";
  EXPECT_NEAR(listed[1].opacity, 1.0, 1e-9) << "no opacity property means opaque";
  EXPECT_EQ(listed[1].title, "plain");

  // Turns the stack around, which shows that the listing follows the stacking and not the order of
  // creation.
  back.activate();
  listed = waitForTopmost({back.window(), front.window()});
  ASSERT_GE(listed.size(), 2u);
  EXPECT_EQ(listed[0].title, "plain");
}

TEST_F(WindowListTest, KeptAboveWindowsCarryAHigherLayer) {
  X11TestWindow window(100, 100, 200, 100, "above");
  ASSERT_TRUE(window.waitMapped());
  window.keepAbove();
  // The layer is part of the polled condition because the state property changes only after the
  // window manager has handled the request.
  ASSERT_TRUE(runMainLoopUntil(
      [&] {
        auto windows = listOnScreenWindows(*connection_);
        return windows && !windows->empty() && windows->front().window == window.window() &&
               windows->front().layer == 3;
      },
      5000));
}

TEST_F(WindowListTest, LeavesOutUnmanagedAndUnmappedWindows) {
  X11TestWindow managed(100, 100, 200, 100, "managed");
  // An override-redirect window bypasses the window manager, so it is on screen yet not in the
  // managed list.
  X11TestWindow popup(120, 120, 100, 50, "popup", /*managed=*/false);
  ASSERT_TRUE(managed.waitMapped());
  ASSERT_TRUE(popup.waitMapped());
  auto listed = waitForTopmost({managed.window()});
  auto has = [&](const std::vector<WindowRecord>& windows, unsigned long id) {
    return std::any_of(windows.begin(), windows.end(),
                       [&](const WindowRecord& r) { return r.window == id; });
  };
  EXPECT_TRUE(has(listed, managed.window()));
  EXPECT_FALSE(has(listed, popup.window()));

  XUnmapWindow(managed.display(), managed.window());
  // The unmap request would otherwise sit in the client's output buffer while the loop below polls
  // on another connection.
  XFlush(managed.display());
  EXPECT_TRUE(runMainLoopUntil(
      [&] {
        auto windows = listOnScreenWindows(*connection_);
        // A missing list doesn't count as success; the window has to be gone from a real listing.
        return windows && !has(*windows, managed.window());
      },
      5000));
}

TEST_F(WindowListTest, WindowsOfAProcessAreFoundInsideTheirFrames) {
  // Another program's windows say another process; this test's windows say this one.
  EXPECT_FALSE(hasWindowOfProcess(*connection_, getpid()));
  // The lookup found nothing just before, so a later match must come from this window.
  X11TestWindow window(100, 100, 200, 150, "owned");
  ASSERT_TRUE(window.waitMapped());
  EXPECT_TRUE(runMainLoopUntil([&] { return hasWindowOfProcess(*connection_, getpid()); }, 5000));
  // 1 << 30 is 1073741824, far above the largest pid Linux hands out.
  EXPECT_FALSE(hasWindowOfProcess(*connection_, 1 << 30));
}

TEST_F(WindowListTest, OnlyWindowsUnderThePointAreListedWhenOneIsGiven) {
  // At the requested places the windows span x 100 to 300 and 500 to 700, so a point in the middle
  // of one is well clear of the other, frames included.
  X11TestWindow left(100, 100, 200, 150, "left");
  X11TestWindow right(500, 100, 200, 150, "right");
  ASSERT_TRUE(left.waitMapped() && right.waitMapped());
  int x = 0;
  int y = 0;
  // Asked from the server, since the window manager may have put the window elsewhere. At the
  // requested place it is (200, 175).
  left.center(x, y);
  std::optional<std::vector<WindowRecord>> under;
  EXPECT_TRUE(runMainLoopUntil(
      [&] {
        under = listOnScreenWindows(*connection_, RootPoint{x, y});
        return under && std::any_of(under->begin(), under->end(),
                                    [&](const WindowRecord& r) { return r.title == "left"; });
      },
      5000));
  EXPECT_TRUE(std::none_of(under->begin(), under->end(),
                           [](const WindowRecord& r) { return r.title == "right"; }));
}

// What a listing says of each window, in its order.
std::vector<std::string> describe(const std::optional<std::vector<WindowRecord>>& windows) {
  std::vector<std::string> lines;
  for (const WindowRecord& r : windows.value_or(std::vector<WindowRecord>())) {
    lines.push_back(std::to_string(r.window) + " " + r.title + " " + std::to_string(r.x) + "," +
                    std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
                    std::to_string(r.height) + " layer " + std::to_string(r.layer));
  }
  return lines;
}

// The lister asks for the last listing's windows ahead; whatever changed since, it answers what
// a fresh listing answers.
TEST_F(WindowListTest, ListerAnswersAsAFreshListingAfterEveryChange) {
  OnScreenWindowLister lister(*connection_);
  X11TestWindow first(100, 100, 300, 200, "first");
  X11TestWindow second(150, 150, 300, 200, "second");
  ASSERT_TRUE(first.waitMapped() && second.waitMapped());
  second.activate();
  waitForTopmost({second.window(), first.window()});
  const auto sameAsFresh = [&](const char* step) {
    // Twice: once after the change, once with the list it left behind.
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(describe(lister.list()), describe(listOnScreenWindows(*connection_))) << step;
    }
  };
  sameAsFresh("two windows");
  first.activate();
  waitForTopmost({first.window(), second.window()});
  sameAsFresh("the other raised");
  XMoveWindow(second.display(), second.window(), 400, 300);
  XFlush(second.display());
  runMainLoopUntil([] { return false; }, 300);
  sameAsFresh("one moved");
  first.setTitle("renamed");
  runMainLoopUntil([] { return false; }, 100);
  sameAsFresh("one renamed");
  XUnmapWindow(first.display(), first.window());
  XFlush(first.display());
  waitForTopmost({second.window()});
  sameAsFresh("one unmapped");
  X11TestWindow third(200, 200, 100, 100, "third");
  ASSERT_TRUE(third.waitMapped());
  third.activate();
  waitForTopmost({third.window()});
  sameAsFresh("a new one");
}

}  // namespace
}  // namespace platform
