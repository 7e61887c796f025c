/*
 * Drags a generated pointer over a real window and checks whether its frame follows. The press
 * must reach the window for a move to start, so the tests press once on bare background, once on a
 * control and once with the mover removed.
 */
#include "platform/ui/window_background_mover.h"

#include <gtest/gtest.h>

#include <QMouseEvent>

#include "platform/ui/test_support/event_generator.h"
#include "platform/ui/test_support/qt_printers.h"
#include "platform/ui/view.h"

namespace ui {
namespace {

// A control that takes its presses, so it is not background.
class PressTakingView : public View {
 public:
  using View::View;

 protected:
  // QWidget:
  void mousePressEvent(QMouseEvent* event) override { event->accept(); }
};

// The control fills the strip from x 150 to 200 over the full height, leaving the rest of the
// window as background.
class WindowBackgroundMoverTest : public ::testing::Test {
 protected:
  WindowBackgroundMoverTest()
      : window_(QRectF(100, 100, 200, 100)), control_(QRectF(150, 0, 50, 100), &window_) {
    window_.setWindowFlag(Qt::FramelessWindowHint);
    window_.show();
    generator_.exitWindow();
  }

  View window_;
  PressTakingView control_;
  test::EventGenerator generator_{&window_};
};

TEST_F(WindowBackgroundMoverTest, DraggingTheBackgroundMovesTheWindow) {
  WindowBackgroundMover::setEnabled(&window_, true);
  EXPECT_TRUE(WindowBackgroundMover::isEnabled(&window_));
  generator_.moveMouseTo(QPointF(20, 20));
  generator_.dragMouseBy(30, 40, 3);
  // Frames have y up, so topLeft() is the lower-left corner on the screen, and a drag by 30,40
  // takes it from 100,100 to 130,140.
  EXPECT_EQ(window_.frame().topLeft(), QPointF(130, 140));
  // The release ends the move.
  generator_.moveMouseBy(10, 10);
  EXPECT_EQ(window_.frame().topLeft(), QPointF(130, 140));
}

TEST_F(WindowBackgroundMoverTest, ControlsAndDisabledWindowsStayPut) {
  WindowBackgroundMover::setEnabled(&window_, true);
  // x 170 is on the control, which accepts the press before the window can see it.
  generator_.moveMouseTo(QPointF(170, 50));
  generator_.dragMouseBy(30, 30);
  EXPECT_EQ(window_.frame().topLeft(), QPointF(100, 100));

  WindowBackgroundMover::setEnabled(&window_, false);
  EXPECT_FALSE(WindowBackgroundMover::isEnabled(&window_));
  // The same background point that started a move in the test above.
  generator_.moveMouseTo(QPointF(20, 20));
  generator_.dragMouseBy(30, 30);
  EXPECT_EQ(window_.frame().topLeft(), QPointF(100, 100));
}

}  // namespace
}  // namespace ui
