/*
 * Checks when the overlay bar appears and hides, using a text area whose line count decides
 * whether it overflows. Virtual time drives the idle countdown, so no test waits for real.
 * Scrolling is simulated by setting the inner bar's value, and hovering by generated mouse moves.
 */
#include "platform/ui/overlay_scroll_bar.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTextEdit>

#include "platform/ui/test_support/event_generator.h"
#include "platform/ui/test_support/virtual_time.h"

namespace ui {
namespace {

class OverlayScrollBarTest : public testing::Test {
 protected:
  void SetUp() override {
    area_.setGeometry(100, 100, 200, 100);
    area_.setFrameShape(QFrame::NoFrame);
    area_.show();
    bar_ = new OverlayScrollBar(&area_);
    // Lets the pending layout and resize events run before a test reads any geometry; fill does
    // the same after changing the text.
    QCoreApplication::processEvents();
  }

  void fill(int lines) {
    QString text;
    for (int i = 0; i < lines; ++i) {
      text += QString("line %1\n").arg(i);
    }
    area_.setPlainText(text);
    QCoreApplication::processEvents();
  }

  QScrollBar* inner() { return area_.verticalScrollBar(); }

  test::VirtualTime time_;  // before the bar, whose idle timer runs on it
  QTextEdit area_;
  OverlayScrollBar* bar_ = nullptr;  // owned by area_
};

TEST_F(OverlayScrollBarTest, ShowsWhileScrollingAndHidesWhenIdle) {
  fill(100);
  EXPECT_FALSE(area_.verticalScrollBar()->isVisible());
  EXPECT_FALSE(bar_->isVisible());
  inner()->setValue(30);  // as the wheel does
  EXPECT_TRUE(bar_->isVisible());
  EXPECT_EQ(bar_->value(), 30);
  // The handle shows how much is visible: the area's page, set after its layout.
  EXPECT_EQ(bar_->pageStep(), inner()->pageStep());
  EXPECT_EQ(bar_->singleStep(), inner()->singleStep());
  // right() is the last column inside the bar: 192 + 8 - 1 = 199 in an area 200 wide.
  EXPECT_EQ(bar_->geometry().right(), area_.width() - 1);
  time_.advance(OverlayScrollBar::kIdleSeconds - 0.1);
  inner()->setValue(40);  // scrolling again restarts the countdown
  // Now 1.8 s after the first scroll but only 0.9 s after the second, so the bar is still due to
  // stay. The next 0.2 s passes the limit.
  time_.advance(OverlayScrollBar::kIdleSeconds - 0.1);
  EXPECT_TRUE(bar_->isVisible());
  time_.advance(0.2);
  EXPECT_FALSE(bar_->isVisible());
}

TEST_F(OverlayScrollBarTest, DraggingTheBarScrollsTheContent) {
  fill(100);
  // Stands in for a drag, which changes the bar's value in the same way.
  bar_->setValue(bar_->maximum());
  EXPECT_EQ(inner()->value(), inner()->maximum());
}

TEST_F(OverlayScrollBarTest, StaysWhileThePointerRestsOnIt) {
  fill(100);
  inner()->setValue(10);
  test::EventGenerator generator(&area_);
  // Four pixels from the right edge, x 196, is within the bar's strip.
  generator.moveMouseTo(QPointF(area_.width() - 4, 50));
  time_.advance(5 * OverlayScrollBar::kIdleSeconds);
  EXPECT_TRUE(bar_->isVisible());
  // Leaving the bar starts the countdown that hovering had stopped.
  generator.moveMouseTo(QPointF(20, 50));
  time_.advance(OverlayScrollBar::kIdleSeconds + 0.1);
  EXPECT_FALSE(bar_->isVisible());
}

TEST_F(OverlayScrollBarTest, ContentThatFitsNeverShowsIt) {
  fill(2);
  // With an empty range the value is clamped and does not change, so nothing calls reveal.
  inner()->setValue(10);
  EXPECT_FALSE(bar_->isVisible());
  fill(100);
  inner()->setValue(10);
  ASSERT_TRUE(bar_->isVisible());
  fill(2);  // the content shrank while the bar was shown
  // No time has been advanced: the range change itself hides the bar, not the idle timer.
  EXPECT_FALSE(bar_->isVisible());
}

}  // namespace
}  // namespace ui
