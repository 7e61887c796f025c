/*
 * Drives a real window with generated input and checks what local monitors hear. The window and
 * the monitors can write to the same log, so the order of its lines shows who saw a press first.
 * Other cases cover input outside the window, removal from inside a handler and the end of a
 * monitor's scope.
 */
#include "platform/ui/local_event_monitor.h"

#include <gtest/gtest.h>

#include <QMouseEvent>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/global_event_monitor.h"
#include "platform/ui/test_support/event_generator.h"
#include "platform/ui/test_support/qt_printers.h"
#include "platform/ui/view.h"

namespace ui {
namespace {

using Log = std::vector<std::string>;

// A frameless window that notes each press it receives.
class PressLoggingWindow : public View {
 public:
  PressLoggingWindow(const QRectF& frame, Log* log) : View(frame), log_(log) {
    setWindowFlag(Qt::FramelessWindowHint);
  }

 protected:
  // QWidget:
  void mousePressEvent(QMouseEvent*) override { log_->push_back("widget press"); }

 private:
  Log* log_;
};

class LocalEventMonitorTest : public ::testing::Test {
 protected:
  LocalEventMonitorTest() : window_(QRectF(100, 100, 200, 100), &log_), generator_(&window_) {
    window_.show();
    generator_.exitWindow();
  }

  // The order matters: the window is given the log's address and the generator the window's, so
  // each must be declared after what it uses.
  Log log_;
  PressLoggingWindow window_;
  test::EventGenerator generator_;
};

TEST_F(LocalEventMonitorTest, SeesEventsOfItsMaskBeforeTheWidget) {
  std::vector<InputEvent> seen;
  LocalEventMonitor monitor(
      eventMaskBit(InputEventType::kLeftMouseDown) | eventMaskBit(InputEventType::kRightMouseDown),
      [&](const InputEvent& e) {
        seen.push_back(e);
        log_.push_back("monitor");
      });
  generator_.moveMouseTo(QPointF(20, 30));
  generator_.clickLeftButton();
  generator_.clickRightButton();
  generator_.pressAndReleaseKey(Qt::Key_A);
  EXPECT_EQ(log_, (Log{"monitor", "widget press", "monitor", "widget press"}));
  // The mouse move and the key press are outside the mask, which leaves the two button presses.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].type, InputEventType::kLeftMouseDown);
  EXPECT_EQ(seen[1].type, InputEventType::kRightMouseDown);
  EXPECT_EQ(seen[0].window, &window_);
  // Measured from the window's lower-left corner. With the window at (100, 100), the point (20,
  // 30) is (120, 130) on the screen, as the next check expects.
  EXPECT_EQ(seen[0].location_in_window, QPointF(20, 30));
  EXPECT_EQ(seen[0].screen_location, QPointF(120, 130));
}

TEST_F(LocalEventMonitorTest, InputToOtherApplicationsIsNotSeen) {
  int local = 0, global = 0;
  // Inverting an empty mask sets every bit, so no event type is filtered out.
  LocalEventMonitor monitor(~EventMask{0}, [&](const InputEvent&) { ++local; });
  GlobalEventMonitor others(~EventMask{0}, [&](const InputEvent&) { ++global; });
  // The window spans x from 100 to 300, so x 600 is outside it.
  generator_.moveMouseToScreen(QPointF(600, 50));
  generator_.clickLeftButton();
  EXPECT_EQ(local, 0);
  // The move, the press and the release.
  EXPECT_EQ(global, 3);
  generator_.moveMouseTo(QPointF(10, 10));
  // Back over the window, the single move goes to the local monitor and the global count stays at
  // 3.
  EXPECT_EQ(local, 1);
  EXPECT_EQ(global, 3);
}

TEST_F(LocalEventMonitorTest, AHandlerMayRemoveMonitorsWhileAnEventIsDispatched) {
  std::unique_ptr<LocalEventMonitor> first, second;
  int first_calls = 0, second_calls = 0;
  first = std::make_unique<LocalEventMonitor>(eventMaskBit(InputEventType::kLeftMouseDown),
                                              [&](const InputEvent&) {
                                                ++first_calls;
                                                // Destroys the monitor whose handler is running. The
                                                // call goes on because dispatch runs its own copy of
                                                // the handler, which also keeps the captured
                                                // references usable for the next line.
                                                first.reset();
                                                second.reset();
                                              });
  second = std::make_unique<LocalEventMonitor>(eventMaskBit(InputEventType::kLeftMouseDown),
                                               [&](const InputEvent&) { ++second_calls; });
  generator_.moveMouseTo(QPointF(20, 30));
  generator_.clickLeftButton();
  generator_.clickLeftButton();
  EXPECT_EQ(first_calls, 1);
  // Second was already in the snapshot of the first click, but its removed flag made dispatch skip
  // it. By the second click the list is empty and the filter is gone, yet both presses still reach
  // the widget.
  EXPECT_EQ(second_calls, 0);
  EXPECT_EQ(log_, (Log{"widget press", "widget press"}));
}

TEST_F(LocalEventMonitorTest, RemovedMonitorHearsNothingMore) {
  int calls = 0;
  {
    LocalEventMonitor monitor(eventMaskBit(InputEventType::kLeftMouseDown),
                              [&](const InputEvent&) { ++calls; });
    generator_.moveMouseTo(QPointF(20, 30));
    generator_.clickLeftButton();
  }
  // The monitor's scope has ended, so this click must leave the count at 1.
  generator_.clickLeftButton();
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace ui
