/*
 * Checks a window controller from the outside: a test subclass is built through create<T>(), shown
 * at an anchor, and the resulting frame, hook calls and log lines are compared with expected
 * values. Vertical coordinates grow upwards, so a frame's y is its lower edge and a window hung by
 * its top edge has y equal to the anchor minus its height. The windows are real Qt widgets, so the
 * tests need a running application object and belong on the main thread.
 */
#include "trellis/ui/base_wnd_controller.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QScreen>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/log_capture.h"
#include "platform/base/main_thread.h"
#include "platform/ui/key_window_tracker.h"
#include "platform/ui/screen_geometry.h"
#include "platform/ui/test_support/qt_printers.h"
#include "platform/ui/window_background_mover.h"
#include "platform/ui/window_geometry.h"
#include "trellis/ui/test_support/test_controller.h"

namespace trellis {
namespace {

using test::ControllerOptions;
using test::TestController;
using Calls = std::vector<std::string>;

// Building through create<T>() also runs the second construction step, so the controller's hooks
// have already run, and logged themselves in calls, when this returns.
std::unique_ptr<TestController> makeController(ControllerOptions options) {
  return BaseWndController::create<TestController>(options);
}

// The braces value-initialise the whole struct, so only x and y differ from its defaults.
WndParam paramAt(int64_t x, int64_t y) {
  WndParam param{};
  param.x = x;
  param.y = y;
  return param;
}

TEST(BaseWndControllerTest, ShowPlacesTheWindowsCornerOnTheAnchorByLocation) {
  struct Case {
    int32_t location;
    // Expected lower-left corner of the frame. With the anchor at (1000, 800), location 2 hangs
    // the window by its top edge, 800 - 600 = 200, and location 3 puts its right edge on the
    // anchor, 1000 - 360 = 640; location 4 does both. Location 7 has to give the same result as 1.
    QPointF origin;
  };
  // A 360 x 600 window anchored at (1000, 800).
  for (const Case& c : {Case{1, {1000, 800}}, Case{2, {1000, 200}}, Case{3, {640, 800}},
                        Case{4, {640, 200}}, Case{7, {1000, 800}}}) {
    ControllerOptions options;
    options.location = c.location;
    auto controller = makeController(options);
    const WndParam param = paramAt(1000, 800);
    controller->show(&param, "{}", nullptr, nullptr);
    // The remembered point is the anchor itself, not the corner derived from it, so it is the same
    // for each location.
    EXPECT_EQ(controller->point(), QPointF(1000, 800));
    EXPECT_EQ(controller->window()->frame(), QRectF(c.origin, QSizeF(360, 600)))
        << "location " << c.location;
    EXPECT_TRUE(controller->window()->isVisible());
  }
}

TEST(BaseWndControllerTest, LocationZeroCentresOnTheScreenWhateverTheAnchor) {
  ControllerOptions options;
  options.location = 0;
  options.content_rect = QRectF(0, 0, 200, 150);
  auto controller = makeController(options);
  const WndParam param = paramAt(1000, 800);
  controller->show(&param, "{}", nullptr, nullptr);
  // The available area is converted to the bottom-left system first, otherwise its y could not be
  // compared with the frame's.
  const QRectF screen =
      ui::fromQtGlobal(QRectF(controller->window()->screen()->availableGeometry()));
  const QRectF frame = controller->window()->frame();
  EXPECT_DOUBLE_EQ(frame.x(), screen.x() + (screen.width() - 200) / 2);
  // Horizontally centred, a little above the vertical centre.
  const double centred_y = screen.y() + (screen.height() - 150) / 2;
  EXPECT_GT(frame.y(), centred_y);
  // Two thirds of the free height lie below the window: on a screen 900 high starting at 0, (900 -
  // 150) * 2 / 3 = 500, against 375 for true centring. The tolerance of 1 allows for rounding to
  // whole pixels.
  EXPECT_NEAR(frame.y(), screen.y() + (screen.height() - 150) * 2 / 3, 1);
}

TEST(BaseWndControllerTest, NullPlacementLeavesTheWindowWhereItWasAndStillShowsIt) {
  auto controller = makeController(ControllerOptions{});
  const WndParam param = paramAt(100, 50);
  controller->show(&param, "{}", nullptr, nullptr);
  // Closing keeps the controller's window object, so the second show has an earlier position to
  // preserve.
  controller->window()->close();
  controller->show(nullptr, "{}", nullptr, nullptr);
  EXPECT_TRUE(controller->window()->isVisible());
  // QRectF calls the corner with the smallest x and y topLeft; in these coordinates it is the
  // lower-left one.
  EXPECT_EQ(controller->window()->frame().topLeft(), QPointF(100, 50));
  EXPECT_EQ(controller->point(), QPointF(100, 50));
}

TEST(BaseWndControllerTest, ShowMakesTheWindowKey) {
  auto controller = makeController(ControllerOptions{});
  controller->show(nullptr, "{}", nullptr, nullptr);
  // The main loop has to run here, because the change of key window is reported through events and
  // need not have arrived when show returns.
  EXPECT_TRUE(platform::runMainLoopUntil(
      [&] { return ui::KeyWindowTracker::instance().keyWindow() == controller->window(); }, 5000));
}

TEST(BaseWndControllerTest, ResetWindowYMovesTheAnchoredEdgeAndKeepsTheRest) {
  struct Case {
    int32_t location;
    // Expected lower edge after resetWindowY(500) on a window 100 high. Locations 2 and 4 are
    // anchored by the top edge, so the bottom lands at 500 - 100 = 400; locations 1 and 3 are
    // anchored by the bottom edge, which lands on 500 itself.
    double bottom;
  };
  for (const Case& c : {Case{4, 400}, Case{2, 400}, Case{1, 500}, Case{3, 500}}) {
    ControllerOptions options;
    options.location = c.location;
    options.content_rect = QRectF(0, 0, 300, 100);
    auto controller = makeController(options);
    const WndParam param = paramAt(900, 700);
    controller->show(&param, "{}", nullptr, nullptr);
    const QRectF before = controller->window()->frame();
    // Capture starts after show, so the message checked below comes from resetWindowY.
    platform::LogCapture log;
    controller->resetWindowY(500);
    EXPECT_EQ(controller->window()->frame(), QRectF(before.x(), c.bottom, 300, 100))
        << "location " << c.location;
    EXPECT_TRUE(log.contains("resetWindowY start"));
  }
}

TEST(BaseWndControllerTest, HooksRunInConstructionOrderAndTheLookUsesTheirValues) {
  ControllerOptions options;
  options.radius = 10;
  options.can_move = false;
  auto controller = makeController(options);
  // Both hooks have run before any show. The radius and mobility checked below are set inside
  // initWindow, so the look has to be applied after that hook.
  EXPECT_EQ(controller->calls, (Calls{"initWindow", "initWindowFrame"}));
  BaseWindow* window = controller->window();
  ASSERT_NE(window->contentView(), nullptr);
  EXPECT_EQ(window->contentView()->cornerRadius(), 10);
  EXPECT_EQ(window->contentView()->backgroundColor(), QColor(Qt::white));
  EXPECT_TRUE(window->contentView()->clipsToBounds());
  EXPECT_TRUE(window->windowFlags().testFlag(Qt::FramelessWindowHint));
  EXPECT_TRUE(window->testAttribute(Qt::WA_TranslucentBackground));
  EXPECT_FALSE(ui::WindowBackgroundMover::isEnabled(window));

  // The default options cover the opposite case: movable by the background, with square corners.
  auto movable = makeController(ControllerOptions{});
  EXPECT_TRUE(ui::WindowBackgroundMover::isEnabled(movable->window()));
  EXPECT_EQ(movable->window()->contentView()->cornerRadius(), 0);
}

TEST(BaseWndControllerTest, ControllerWithoutWindowIgnoresRequests) {
  ControllerOptions options;
  options.make_window = false;
  auto controller = makeController(options);
  // initWindowFrame is missing from the list: with no window made, there is no frame for it to set
  // up.
  EXPECT_EQ(controller->calls, Calls{"initWindow"});
  const WndParam param = paramAt(10, 10);
  controller->show(&param, "{}", nullptr, nullptr);
  controller->setData("{}", nullptr, nullptr);
  controller->windowDidResize();
  // Requests made before this point are only expected to return without touching a window;
  // resetWindowY must also log that it found none.
  platform::LogCapture log;
  controller->resetWindowY(10);
  EXPECT_EQ(controller->window(), nullptr);
  EXPECT_TRUE(log.contains("resetWindowY start"));
  EXPECT_TRUE(log.contains("window is nil"));
}

// The content view hears of a resize once it has the new size itself, and only of real ones:
// showing the window is no resize.
TEST(BaseWndControllerTest, WindowResizesReachTheContentViewAtTheirNewSize) {
  auto controller = makeController(ControllerOptions{});
  controller->show(nullptr, "{}", nullptr, nullptr);
  auto* view = controller->testWindow()->view();
  EXPECT_EQ(view->count("windowDidResize"), 0u);
  controller->window()->setFrameSize(QSizeF(400, 300));
  // The text carries the size the view had during the call, so this fails if the notice goes out
  // before the view itself is resized.
  EXPECT_EQ(view->calls.back(), "windowDidResize " + test::pointText(QPointF(400, 300)));
  EXPECT_EQ(view->frame(), QRectF(0, 0, 400, 300));
  // Repeating the size in force must add no second notice, so the count stays at 1.
  controller->window()->setFrameSize(QSizeF(400, 300));
  EXPECT_EQ(view->count("windowDidResize"), 1u);
}

// Windows belong to the main thread: showing one from a host thread is caught where it happens.
TEST(BaseWndControllerDeathTest, ShowOffTheMainThreadStopsAtTheCheck) {
  // The threadsafe style runs the death test in a freshly started copy of the test program instead
  // of continuing from a fork, which matters in a process that may already have threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto controller = makeController({});
  const WndParam param = paramAt(10, 10);
  // The join keeps the child process waiting for the other thread; if show returned normally, the
  // statement would finish and the expectation would fail. The pattern leaves the line number open
  // so that edits to the source file do not break it.
  EXPECT_DEATH(std::thread([&] { controller->show(&param, "", nullptr, nullptr); }).join(),
               "base_wnd_controller.cpp:[0-9]+: show runs off the main thread");
}

}  // namespace
}  // namespace trellis
