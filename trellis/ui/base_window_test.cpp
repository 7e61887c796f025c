#include "trellis/ui/base_window.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QWidget>

#include <memory>

#include "platform/base/main_thread.h"
#include "platform/ui/key_window_tracker.h"
#include "platform/ui/screen_geometry.h"
#include "platform/ui/test_support/event_generator.h"
#include "platform/ui/window_level.h"
#include "trellis/ui/test_support/test_window.h"

namespace trellis {
namespace {

using test::TestWindow;

// Lets queued notices (the focus-loss observer runs on the main queue) arrive: runs the loop
// for a moment and then until nothing is left to dispatch, however slowly the machine runs.
void settle() {
  platform::runMainLoopUntil([] { return false; }, 30);
  for (int i = 0; i < 1000 && g_main_context_pending(nullptr); ++i) {
    g_main_context_iteration(nullptr, FALSE);
  }
}

// A plain top-level window of the application at a level, frameless for exact geometry.
std::unique_ptr<QWidget> otherWindow(const QRect& geometry,
                                     int level,
                                     Qt::WindowType type = Qt::Window) {
  auto window = std::make_unique<QWidget>(nullptr, type | Qt::FramelessWindowHint);
  window->setGeometry(geometry);
  ui::setWindowLevel(window.get(), level);
  window->show();
  return window;
}

// A 200 x 100 popup at the screen's lower left that closes on focus loss, and a normal window
// beside it. Other windows are placed in Qt's top-left coordinates.
class BaseWindowTest : public ::testing::Test {
 protected:
  BaseWindowTest()
      : window_(BaseWindow::create<TestWindow>(QRectF(0, 0, 200, 100),
                                               test::ViewOptions{},
                                               /*register_key_state=*/true)),
        normal_(otherWindow(QRect(300, 300, 100, 100), ui::kNormalWindowLevel)) {
    window_->show();
    activate(window_.get());
    generator_.exitWindow();
    window_->resign_count = 0;
  }

  void activate(QWidget* window) {
    window->activateWindow();
    ASSERT_TRUE(platform::runMainLoopUntil(
        [&] { return ui::KeyWindowTracker::instance().keyWindow() == window; }, 5000));
    settle();
  }

  void clickAt(const QPoint& qt_global) {
    generator_.moveMouseToScreen(ui::fromQtGlobal(QPointF(qt_global)));
    generator_.clickLeftButton();
    settle();
  }

  std::unique_ptr<TestWindow> window_;
  std::unique_ptr<QWidget> normal_;
  ui::test::EventGenerator generator_{window_.get()};
};

TEST_F(BaseWindowTest, ContentViewFillsTheWindowAndFollowsItsSize) {
  ASSERT_NE(window_->contentView(), nullptr);
  EXPECT_EQ(window_->contentView()->frame(), QRectF(0, 0, 200, 100));
  window_->setFrameSize(QSizeF(300, 150));
  EXPECT_EQ(window_->contentView()->frame(), QRectF(0, 0, 300, 150));
  EXPECT_TRUE(window_->windowFlags().testFlag(Qt::FramelessWindowHint));
  EXPECT_TRUE(window_->canBecomeKeyWindow());
}

TEST_F(BaseWindowTest, EscapeClosesTheFocusedWindowAndOtherKeysDoNothing) {
  generator_.pressAndReleaseKey(Qt::Key_A);
  generator_.pressAndReleaseKey(Qt::Key_Return);
  EXPECT_TRUE(window_->isVisible());
  generator_.pressKey(Qt::Key_Escape);
  EXPECT_FALSE(window_->isVisible());
}

// Escape that no control takes reaches the content view before the window closes on it, with
// or without a field holding the focus, so a view can answer it with a command of its own.
TEST(BaseWindowKeysTest, ContentViewSeesEscapeBeforeTheWindowClosesOnIt) {
  const struct {
    bool answers;
    bool focus_in_field;
    bool stays_open;
  } cases[] = {
      {false, false, false}, {false, true, false}, {true, false, true}, {true, true, true}};
  for (const auto& c : cases) {
    test::ViewOptions options;
    options.answers_escape = c.answers;
    auto window = BaseWindow::create<TestWindow>(QRectF(0, 0, 200, 100), options, false);
    auto* field = new QLineEdit(window->contentView());
    window->show();
    window->activateWindow();
    ASSERT_TRUE(platform::runMainLoopUntil([&] { return window->isActiveWindow(); }, 5000));
    if (c.focus_in_field) {
      field->setFocus();
    }
    ui::test::EventGenerator generator(window.get());
    generator.pressKey(Qt::Key_Escape);
    const std::string escape = "keyDown " + std::to_string(Qt::Key_Escape);
    EXPECT_EQ(window->view()->count(escape), 1u) << c.answers << c.focus_in_field;
    EXPECT_EQ(window->isVisible(), c.stays_open) << c.answers << c.focus_in_field;
  }
}

TEST_F(BaseWindowTest, OutsideClickRulesFollowWindowLevelsAndSheets) {
  auto menu = otherWindow(QRect(500, 0, 100, 100), ui::kMenuWindowLevel);
  auto floating = otherWindow(QRect(500, 200, 100, 100), ui::kFloatingWindowLevel);
  auto sheet = otherWindow(QRect(650, 0, 100, 100), ui::kNormalWindowLevel, Qt::Sheet);
  // Showing a window gives it the focus here; the popup takes it back before the clicks.
  activate(window_.get());
  struct Case {
    const char* where;
    QPoint qt_global;
    int resigns;
  };
  const Case cases[] = {
      {"own window", window_->geometry().center(), 0},
      {"higher level (menu)", QPoint(550, 50), 0},
      {"higher level (floating)", QPoint(550, 250), 0},
      {"sheet", QPoint(700, 50), 0},
      {"normal window", QPoint(350, 350), 1},
      {"another application", QPoint(700, 300), 0},
  };
  for (const Case& c : cases) {
    window_->resign_count = 0;
    clickAt(c.qt_global);
    EXPECT_EQ(window_->resign_count, c.resigns) << c.where;
  }
  // A window of the same or a lower level than a floating popup counts.
  ui::setWindowLevel(window_.get(), ui::kFloatingWindowLevel);
  window_->resign_count = 0;
  clickAt(QPoint(550, 250));
  EXPECT_EQ(window_->resign_count, 1);
}

TEST_F(BaseWindowTest, RightButtonPressesCountToo) {
  generator_.moveMouseToScreen(ui::fromQtGlobal(QPointF(350, 350)));
  generator_.clickRightButton();
  EXPECT_EQ(window_->resign_count, 1);
}

TEST_F(BaseWindowTest, FocusMovingToAnotherWindowCallsTheHook) {
  activate(normal_.get());
  EXPECT_EQ(window_->resign_count, 1);
  // Another window resigning while this one becomes key is ignored.
  window_->resign_count = 0;
  activate(window_.get());
  EXPECT_EQ(window_->resign_count, 0);
}

// The focus moving into one of the application's own windows above the popup (a tip, a menu
// that takes the focus on some platform) stays inside; moving on from there to a normal window
// does not.
TEST_F(BaseWindowTest, FocusMovingToAHigherLevelWindowStaysInside) {
  auto menu = otherWindow(QRect(500, 0, 100, 100), ui::kMenuWindowLevel);
  activate(window_.get());
  window_->resign_count = 0;
  activate(menu.get());
  EXPECT_EQ(window_->resign_count, 0);
  activate(normal_.get());
  EXPECT_EQ(window_->resign_count, 1);
}

TEST_F(BaseWindowTest, AfterCloseOnlyFocusChangesStillCallTheHook) {
  auto third = otherWindow(QRect(500, 300, 50, 50), ui::kNormalWindowLevel);
  activate(window_.get());
  window_->resign_count = 0;
  window_->close();
  EXPECT_FALSE(window_->hasOutsideClickMonitor());
  clickAt(QPoint(350, 350));
  EXPECT_EQ(window_->resign_count, 0);

  // Hidden, it still hears focus changes.
  activate(normal_.get());
  activate(third.get());
  EXPECT_EQ(window_->resign_count, 2);

  // Shown again, outside clicks no longer count; focus changes do.
  window_->show();
  activate(window_.get());
  window_->resign_count = 0;
  clickAt(QPoint(350, 350));
  EXPECT_EQ(window_->resign_count, 0);
  activate(normal_.get());
  EXPECT_EQ(window_->resign_count, 1);
}

TEST(BaseWindowWithoutKeyStateTest, NeitherClicksNorFocusChangesCallTheHook) {
  auto window = BaseWindow::create<TestWindow>(QRectF(0, 0, 200, 100), test::ViewOptions{},
                                               /*register_key_state=*/false);
  auto normal = otherWindow(QRect(300, 300, 100, 100), ui::kNormalWindowLevel);
  window->show();
  window->activateWindow();
  settle();
  ui::test::EventGenerator generator(normal.get());
  generator.enterWindow();
  generator.clickLeftButton();
  normal->activateWindow();
  settle();
  EXPECT_FALSE(window->hasOutsideClickMonitor());
  EXPECT_EQ(window->resign_count, 0);
}

}  // namespace
}  // namespace trellis
