/*
 * Checks what an area reports as a generated pointer moves through a shown window. Each test puts
 * an area on a view, shows the window, moves the pointer and compares what the owner recorded or
 * counted. Whether the area is built before or after show() matters for the assumed-inside tests.
 * Points are window coordinates with y up, where the fixture's view covers 20 to 70 on both axes.
 */
#include "platform/ui/tracking_area.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <string>
#include <vector>

#include "platform/base/main_thread.h"
#include "platform/ui/test_support/event_generator.h"
#include "platform/ui/view.h"

namespace ui {
namespace {

// Writes each report as "enter x,y", "exit x,y" or "move x,y" in window coordinates.
class RecordingOwner : public TrackingArea::Owner {
 public:
  void mouseEntered(const PointerEvent& e) override { add("enter", e); }
  void mouseExited(const PointerEvent& e) override { add("exit", e); }
  void mouseMoved(const PointerEvent& e) override { add("move", e); }

  std::vector<std::string> reports;

 private:
  void add(const char* what, const PointerEvent& e) {
    reports.push_back(std::string(what) + " " +
                      std::to_string(static_cast<int>(e.location_in_window.x())) + "," +
                      std::to_string(static_cast<int>(e.location_in_window.y())));
  }
};

using Reports = std::vector<std::string>;

// A 200 x 100 window at (100, 100) with a 50 x 50 view at (20, 20) inside it.
class TrackingAreaTest : public ::testing::Test {
 protected:
  TrackingAreaTest()
      : window_(QRectF(100, 100, 200, 100)),
        view_(QRectF(20, 20, 50, 50), &window_),
        generator_(&window_) {
    generator_.exitWindow();
  }

  void show() {
    window_.show();
    QCoreApplication::processEvents();
  }

  // Members are destroyed in reverse order, so the view goes before the window that is its Qt
  // parent and the parent never deletes a member.
  View window_;
  View view_;
  test::EventGenerator generator_;
  RecordingOwner owner_;
};

TEST_F(TrackingAreaTest, ReportsEnterAndExitOfTheView) {
  TrackingArea area(&view_, TrackingArea::kMouseEnteredAndExited | TrackingArea::kActiveAlways,
                    &owner_);
  show();
  generator_.moveMouseTo(QPointF(5, 5));  // in the window, outside the view
  generator_.moveMouseTo(QPointF(30, 30));
  EXPECT_TRUE(area.isInside());
  generator_.moveMouseTo(QPointF(40, 40));
  // x 100 is past the view's right edge at 70 but still in the window, so this move gives the exit
  // and leaving the window adds no second one.
  generator_.moveMouseTo(QPointF(100, 50));
  generator_.exitWindow();
  EXPECT_EQ(owner_.reports, (Reports{"enter 30,30", "exit 100,50"}));
  EXPECT_FALSE(area.isInside());
}

// A view that tracks itself, as every control does: its area lives as long as the widget.
class SelfTrackingView : public View, public TrackingArea::Owner {
 public:
  SelfTrackingView(const QRectF& frame, QWidget* parent, int* reports)
      : View(frame, parent), reports_(reports) {
    new TrackingArea(this, TrackingArea::kMouseEnteredAndExited | TrackingArea::kActiveAlways,
                     this);
  }
  void mouseEntered(const PointerEvent&) override { ++*reports_; }
  void mouseExited(const PointerEvent&) override { ++*reports_; }

 private:
  // The counter belongs to the test, so it can still be read once the view is deleted.
  int* reports_;
};

TEST_F(TrackingAreaTest, OwnerDestroyedWhileThePointerIsInsideIsNeverCalledAgain) {
  int reports = 0;
  auto* tracked = new SelfTrackingView(QRectF(100, 20, 50, 50), &window_, &reports);
  show();
  generator_.moveMouseTo(QPointF(120, 40));
  ASSERT_EQ(reports, 1);
  delete tracked;  // QWidget sends a last Leave while it tears the view down
  generator_.moveMouseTo(QPointF(5, 5));
  // Still 1: by the time QWidget sends its Leave, the SelfTrackingView and Owner parts are already
  // destroyed, so no override may be called.
  EXPECT_EQ(reports, 1);
}

TEST_F(TrackingAreaTest, MovesAreReportedOnlyWhenAskedAndOverSubviewsToo) {
  // In window coordinates the inner view covers 30 to 50, so 25,25 is over the tracked view alone
  // and 35,35 over its child.
  View inner(QRectF(10, 10, 20, 20), &view_);
  TrackingArea area(&view_, TrackingArea::kMouseEnteredAndExited | TrackingArea::kMouseMoved,
                    &owner_);
  RecordingOwner quiet;
  TrackingArea without_moves(&view_, TrackingArea::kMouseEnteredAndExited, &quiet);
  show();
  generator_.moveMouseTo(QPointF(25, 25));
  generator_.moveMouseTo(QPointF(35, 35));  // over the inner view
  generator_.moveMouseTo(QPointF(5, 5));
  // The step that brings the pointer in yields an enter and then a move at the same point.
  EXPECT_EQ(owner_.reports, (Reports{"enter 25,25", "move 25,25", "move 35,35", "exit 5,5"}));
  EXPECT_EQ(quiet.reports, (Reports{"enter 25,25", "exit 5,5"}));
}

TEST_F(TrackingAreaTest, AssumedInsideAreaFirstReportsAnExitWhenThePointerIsOutside) {
  TrackingArea area(&view_, TrackingArea::kMouseEnteredAndExited | TrackingArea::kAssumeInside,
                    &owner_);
  EXPECT_TRUE(area.isInside());
  show();
  // The exit need not come within show() itself, so the loop runs until a report is there.
  ASSERT_TRUE(platform::runMainLoopUntil([&] { return !owner_.reports.empty(); }, 5000));
  ASSERT_EQ(owner_.reports.size(), 1u);
  // rfind from position 0 is a prefix test: only the kind of report is fixed, not its coordinates.
  EXPECT_EQ(owner_.reports[0].rfind("exit", 0), 0u) << owner_.reports[0];
  generator_.moveMouseTo(QPointF(30, 30));
  EXPECT_EQ(owner_.reports.back(), "enter 30,30");
}

TEST_F(TrackingAreaTest, AssumedInsideAreaWithThePointerInsideStaysQuietUntilItLeaves) {
  show();
  generator_.moveMouseTo(QPointF(30, 30));
  // The pointer is already inside, so the assumption holds and settles without an enter.
  TrackingArea area(&view_, TrackingArea::kMouseEnteredAndExited | TrackingArea::kAssumeInside,
                    &owner_);
  QCoreApplication::processEvents();
  generator_.moveMouseTo(QPointF(35, 35));
  EXPECT_TRUE(owner_.reports.empty());
  generator_.moveMouseTo(QPointF(150, 50));
  EXPECT_EQ(owner_.reports, (Reports{"exit 150,50"}));
}

TEST_F(TrackingAreaTest, AreaWithoutAssumptionSaysNothingAtShow) {
  TrackingArea area(&view_, TrackingArea::kMouseEnteredAndExited, &owner_);
  show();
  // A condition that is never true cannot end the wait early, which gives an unwanted late report
  // time to arrive.
  platform::runMainLoopUntil([] { return false; }, 50);
  EXPECT_TRUE(owner_.reports.empty());
  EXPECT_FALSE(area.isInside());
}

}  // namespace
}  // namespace ui
