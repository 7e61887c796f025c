/*
 * Drives two recording windows with EventGenerator and compares the text log they share. Points go
 * in with y up, as window or screen coordinates, while the log holds Qt's window coordinates with
 * y down, so the expected values also check the conversion. The windows are 100 high and stand
 * side by side with a gap between them.
 */
#include "platform/ui/test_support/event_generator.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include <string>
#include <vector>

#include "platform/ui/test_support/qt_printers.h"
#include "platform/ui/view.h"
#include "platform/ui/window_level.h"

namespace ui::test {
namespace {

// A window that writes down the input it receives, in Qt's coordinates.
class RecordingWindow : public View {
 public:
  RecordingWindow(const QRectF& frame, const char* name) : View(frame), name_(name) {
    setWindowFlag(Qt::FramelessWindowHint);
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, Qt delivers moves only while a button is held, and the plain moves would
    // be missing from the log.
    setMouseTracking(true);
  }

  // Must be set before input arrives, since the handlers use it unchecked.
  std::vector<std::string>* log = nullptr;

 protected:
  // QWidget:
  void mousePressEvent(QMouseEvent* e) override { add("press", e); }
  void mouseReleaseEvent(QMouseEvent* e) override { add("release", e); }
  void mouseMoveEvent(QMouseEvent* e) override { add("move", e); }
  void keyPressEvent(QKeyEvent* e) override { addKey("key", e); }
  void keyReleaseEvent(QKeyEvent* e) override { addKey("keyup", e); }

 private:
  void add(const char* what, QMouseEvent* e) {
    // buttons() is the state after the event, so a press shows its letter and the release of that
    // button does not: "a press 10,80 L", then "a release 10,80".
    log->push_back(name_ + " " + what + " " + std::to_string(e->position().toPoint().x()) + "," +
                   std::to_string(e->position().toPoint().y()) +
                   (e->buttons() & Qt::LeftButton ? " L" : "") +
                   (e->buttons() & Qt::RightButton ? " R" : ""));
  }
  void addKey(const char* what, QKeyEvent* e) {
    log->push_back(name_ + " " + what + " " + std::to_string(e->key()) + " " +
                   e->text().toStdString());
  }

  std::string name_;
};

using Log = std::vector<std::string>;

class EventGeneratorTest : public ::testing::Test {
 protected:
  EventGeneratorTest()
      : window_(QRectF(100, 100, 200, 100), "a"), other_(QRectF(400, 100, 100, 100), "b") {
    window_.log = &log_;
    other_.log = &log_;
    window_.show();
    other_.show();
    generator_.exitWindow();
    // Drops anything logged during setup, so each test starts from an empty log.
    log_.clear();
  }

  // Declared ahead of the windows so that it is destroyed after them; they keep a pointer to it.
  Log log_;
  RecordingWindow window_;
  RecordingWindow other_;
  EventGenerator generator_{&window_};
};

TEST_F(EventGeneratorTest, WindowPointsAreBottomLeft) {
  generator_.moveMouseTo(QPointF(10, 20));
  EXPECT_EQ(generator_.locationInWindow(), QPointF(10, 20));
  // The window's lower-left corner is at (100, 100), which gives (110, 120) on screen. In Qt's
  // coordinates y 20 becomes 100 - 20 = 80.
  EXPECT_EQ(generator_.screenLocation(), QPointF(110, 120));
  generator_.pressLeftButton();
  generator_.releaseLeftButton();
  EXPECT_EQ(log_, (Log{"a move 10,80", "a press 10,80 L", "a release 10,80"}));
}

TEST_F(EventGeneratorTest, ScreenPointsAreBottomLeftAndReachTheWindowUnderThem) {
  // The second window spans x 400 to 500 and y 100 to 200, so this point is 50 from its left edge
  // and 200 - 190 = 10 below its top.
  generator_.moveMouseToScreen(QPointF(450, 190));
  generator_.clickRightButton();
  EXPECT_EQ(log_, (Log{"b move 50,10", "b press 50,10 R", "b release 50,10"}));
}

TEST_F(EventGeneratorTest, DragKeepsSendingToThePressedWindowOffItsEdge) {
  generator_.moveMouseTo(QPointF(190, 50));
  log_.clear();
  // Three steps of 10 reach x 200, 210 and 220, past the last column at 199. With the press and
  // the release that makes five entries.
  generator_.dragMouseBy(30, 0, 3);
  ASSERT_EQ(log_.size(), 5u) << ::testing::PrintToString(log_);
  EXPECT_EQ(log_[0], "a press 190,50 L");
  EXPECT_EQ(log_[1], "a move 200,50 L");
  EXPECT_EQ(log_[3], "a move 220,50 L");
  EXPECT_EQ(log_[4], "a release 220,50");
}

TEST_F(EventGeneratorTest, PressOutsideEveryWindowReachesNone) {
  // This lies in the gap between x 300 and 400, and below both windows.
  generator_.moveMouseToScreen(QPointF(350, 50));
  generator_.clickLeftButton();
  EXPECT_TRUE(log_.empty()) << ::testing::PrintToString(log_);
}

TEST_F(EventGeneratorTest, PressGoesToTheHigherLevelWindowOnTop) {
  RecordingWindow menu(QRectF(150, 120, 50, 50), "menu");
  menu.log = &log_;
  setWindowLevel(&menu, kMenuWindowLevel);
  orderFront(&menu, false);
  // The ordinary window is brought forward last, yet the menu must stay above it because of its
  // level.
  orderFront(&window_, false);
  generator_.moveMouseToScreen(QPointF(160, 130));
  log_.clear();
  generator_.pressLeftButton();
  generator_.releaseLeftButton();
  // The point is inside both windows; in the menu it is 160 - 150 = 10 across and 170 - 130 = 40
  // down.
  EXPECT_EQ(log_, (Log{"menu press 10,40 L", "menu release 10,40"}));
}

TEST_F(EventGeneratorTest, KeysGoToTheFocusWindow) {
  other_.activateWindow();
  // Lets the activation be processed before keys are sent.
  QCoreApplication::processEvents();
  generator_.pressAndReleaseKey(Qt::Key_A);
  generator_.pressKey(Qt::Key_Escape);
  // Each entry holds the numeric Qt key and its text: 65 is Key_A and 16777216 is Key_Escape,
  // whose text is the escape character. Escape is not released, hence three entries.
  EXPECT_EQ(log_, (Log{"b key 65 a", "b keyup 65 a", "b key 16777216 \x1b"}));
}

}  // namespace
}  // namespace ui::test
