/*
 * Checks focus loss, workspace membership and placement with real pointer clicks under a running
 * X11 window manager. The fixture shows a popup and a second window; focusPopup brings the popup
 * to a known state, after which a test clicks elsewhere and runs the main loop until the effect
 * shows. The xdotool and xprop commands must be installed, and the screen must be large enough for
 * the fixed coordinates.
 */
#include <gtest/gtest.h>

#include <QWidget>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/base/main_thread.h"
#include "platform/ui/key_window_tracker.h"
#include "platform/ui/test_support/event_counter.h"
#include "platform/ui/test_support/window_exposure.h"
#include "platform/ui/window_level.h"
#include "trellis/ui/test_support/test_controller.h"
#include "trellis/ui/test_support/test_window.h"

namespace trellis {
namespace {

using test::TestWindow;

// The condition is never true, so the loop runs for the full time and keeps dispatching events,
// which a sleep would not.
void wait(int ms) {
  platform::runMainLoopUntil([] { return false; }, ms);
}

// Blocks until xdotool exits, so the click is handled only when the caller next runs the main
// loop. A failed assertion leaves this helper alone; the calling test carries on.
void xdotoolClickAt(const QPoint& qt_global) {
  const std::string command = "xdotool mousemove " + std::to_string(qt_global.x()) + " " +
                              std::to_string(qt_global.y()) + " click 1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// Joins output read in pieces of at most 255 characters. If the pipe cannot be opened the result
// is empty, which the polling caller takes as "not yet".
std::string commandOutput(const std::string& command) {
  std::string out;
  std::array<char, 256> buffer{};
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) {
    return out;
  }
  while (fgets(buffer.data(), buffer.size(), pipe)) {
    out += buffer.data();
  }
  pclose(pipe);
  return out;
}

bool becomesKey(QWidget* window) {
  return platform::runMainLoopUntil(
      [&] { return ui::KeyWindowTracker::instance().keyWindow() == window; }, 5000);
}

// A real popup that closes on focus loss, beside a second real window, under a window manager.
class BaseWindowX11Test : public ::testing::Test {
 protected:
  BaseWindowX11Test()
      : popup_(BaseWindow::create<TestWindow>(QRectF(100, 500, 300, 200),
                                              test::ViewOptions{},
                                              /*register_key_state=*/true)),
        other_(nullptr, Qt::Window) {
    // The popup is asked for x 100 to 400 and this window for 700 to 1000, so they stay apart
    // whatever the screen height.
    other_.setGeometry(700, 200, 300, 200);
    other_.show();
    popup_->show();
    EXPECT_TRUE(ui::test::waitUntilExposed(other_));
    EXPECT_TRUE(ui::test::waitUntilExposed(*popup_));
    wait(200);  // the window manager may still move what it just mapped
  }

  void focusPopup() {
    xdotoolClickAt(popup_->geometry().center());
    ASSERT_TRUE(becomesKey(popup_.get()));
    // Late notices from the focus change arrive during this pause and are wiped by the reset
    // below, so they cannot count in the test.
    wait(300);
    popup_->resign_count = 0;
  }

  std::unique_ptr<TestWindow> popup_;
  QWidget other_;
};

TEST_F(BaseWindowX11Test, ClickInAnotherWindowCallsWindowDidResignKey) {
  focusPopup();
  xdotoolClickAt(other_.geometry().center());
  // The click monitor and the focus observer both lead to the hook, so the test asks for at least
  // one call, not an exact number.
  EXPECT_TRUE(platform::runMainLoopUntil([&] { return popup_->resign_count > 0; }, 5000));
  EXPECT_TRUE(becomesKey(&other_));
}

TEST_F(BaseWindowX11Test, ClickInAHigherLevelWindowDoesNot) {
  // A menu-level window that, like a menu, does not take the focus.
  QWidget menu(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
  menu.setGeometry(1200, 200, 200, 200);
  ui::setWindowLevel(&menu, ui::kMenuWindowLevel);
  ui::test::EventCounter menu_presses(menu, QEvent::MouseButtonPress);
  menu.show();
  ASSERT_TRUE(ui::test::waitUntilExposed(menu));
  focusPopup();
  xdotoolClickAt(menu.geometry().center());
  // Without proof that the press arrived, a count of zero below would mean nothing.
  ASSERT_TRUE(platform::runMainLoopUntil([&] { return menu_presses.count() > 0; }, 5000))
      << "the click did not reach the menu";
  wait(500);
  EXPECT_EQ(popup_->resign_count, 0);
  EXPECT_EQ(ui::KeyWindowTracker::instance().keyWindow(), popup_.get());
}

TEST_F(BaseWindowX11Test, PopupIsOnEveryWorkspace) {
  // The window manager sets the property once it has handled the popup's request.
  std::string out;
  EXPECT_TRUE(platform::runMainLoopUntil(
      [&] {
        out = commandOutput("xprop -id " + std::to_string(popup_->winId()) + " _NET_WM_DESKTOP");
        // In the EWMH standard the desktop value 0xFFFFFFFF, which is 4294967295 in decimal, means
        // all desktops.
        return out.find("4294967295") != std::string::npos;
      },
      10000))
      << out;
}

TEST_F(BaseWindowX11Test, ControllerShowBringsItsWindowToTheFrontAsKey) {
  // The other window takes the focus first, so that the controller's window can only become key
  // through show.
  xdotoolClickAt(other_.geometry().center());
  ASSERT_TRUE(becomesKey(&other_));
  test::ControllerOptions options;
  options.content_rect = QRectF(0, 0, 300, 200);
  options.location = 4;
  auto controller = BaseWndController::create<test::TestController>(options);
  WndParam param{};
  param.x = 1500;
  param.y = 900;
  controller->show(&param, "{}", nullptr, nullptr);
  EXPECT_TRUE(becomesKey(controller->window()));
  // Location 4 puts the window's top right corner on the anchor. With y growing upwards, 1500 -
  // 300 = 1200 and 900 - 200 = 700 give the bottom left origin.
  const QRectF expected(1200, 700, 300, 200);
  EXPECT_TRUE(
      platform::runMainLoopUntil([&] { return controller->window()->frame() == expected; }, 5000))
      << controller->window()->frame().x() << ", " << controller->window()->frame().y();
}

}  // namespace
}  // namespace trellis
