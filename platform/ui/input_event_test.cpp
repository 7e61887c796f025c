/*
 * Checks the translation from Qt events and the mask arithmetic. A table pairs Qt events with the
 * expected type, one press is followed into both bottom-left coordinate systems, and single types
 * are tested against a mask. The events are built by hand and passed straight to fromQt(), so no
 * event loop is needed.
 */
#include "platform/ui/input_event.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <memory>

#include "platform/ui/view.h"

namespace ui {
namespace {

TEST(InputEventTest, QtEventsMapToTheSystemsEventTypes) {
  const QPointF local(10, 10), global(110, 110);
  struct Case {
    const char* name;
    std::shared_ptr<QEvent> event;
    // None marks an event that fromQt() must refuse, such as a paint.
    std::optional<InputEventType> type;
  };
  // The first button is the one that changed and the second set holds those down afterwards, so a
  // left release has LeftButton and NoButton, and a drag the reverse.
  auto mouse = [&](QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons) {
    return std::make_shared<QMouseEvent>(type, local, global, button, buttons, Qt::NoModifier);
  };
  auto key = [](QEvent::Type type, int k) {
    return std::make_shared<QKeyEvent>(type, k, Qt::NoModifier);
  };
  const Case cases[] = {
      {"left down", mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton),
       InputEventType::kLeftMouseDown},
      {"left up", mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton),
       InputEventType::kLeftMouseUp},
      {"right down", mouse(QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton),
       InputEventType::kRightMouseDown},
      {"right up", mouse(QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton),
       InputEventType::kRightMouseUp},
      {"middle down", mouse(QEvent::MouseButtonPress, Qt::MiddleButton, Qt::MiddleButton),
       InputEventType::kOtherMouseDown},
      {"moved", mouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton), InputEventType::kMouseMoved},
      {"left dragged", mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton),
       InputEventType::kLeftMouseDragged},
      {"right dragged", mouse(QEvent::MouseMove, Qt::NoButton, Qt::RightButton),
       InputEventType::kRightMouseDragged},
      {"middle dragged", mouse(QEvent::MouseMove, Qt::NoButton, Qt::MiddleButton),
       InputEventType::kOtherMouseDragged},
      {"double click repeat", mouse(QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton),
       std::nullopt},
      {"key down", key(QEvent::KeyPress, Qt::Key_A), InputEventType::kKeyDown},
      {"key up", key(QEvent::KeyRelease, Qt::Key_A), InputEventType::kKeyUp},
      {"shift down", key(QEvent::KeyPress, Qt::Key_Shift), InputEventType::kFlagsChanged},
      {"control up", key(QEvent::KeyRelease, Qt::Key_Control), InputEventType::kFlagsChanged},
      {"wheel",
       std::make_shared<QWheelEvent>(local, global, QPoint(), QPoint(0, 120), Qt::NoButton,
                                     Qt::NoModifier, Qt::NoScrollPhase, false),
       InputEventType::kScrollWheel},
      {"paint", std::make_shared<QEvent>(QEvent::Paint), std::nullopt},
  };
  for (const Case& c : cases) {
    const auto event = InputEvent::fromQt(*c.event, nullptr);
    // Stops the test when only one side has a type, so that c.type is not read while empty below.
    ASSERT_EQ(event.has_value(), c.type.has_value()) << c.name;
    if (event) {
      EXPECT_EQ(event->type, *c.type) << c.name;
    }
  }
}

TEST(InputEventTest, LocationsAreBottomLeftInTheWindowAndOnTheScreen) {
  View window(QRectF(100, 100, 200, 100));
  window.setWindowFlag(Qt::FramelessWindowHint);
  // Qt's global position counts down from the top, so it is built from the window's Qt geometry
  // instead of the bottom-left rectangle given to View.
  const QPointF global = QPointF(window.geometry().topLeft()) + QPointF(10, 30);
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 30), global, Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  const auto event = InputEvent::fromQt(press, &window);
  ASSERT_TRUE(event);
  EXPECT_EQ(event->window, &window);
  // The press lies 30 below the top of a window 100 high, which is 70 above its bottom edge.
  EXPECT_EQ(event->location_in_window, QPointF(10, 70));
  // The window's bottom-left corner is at (100, 100), so adding (10, 70) gives (110, 170).
  EXPECT_EQ(event->screen_location, QPointF(110, 170));
}

TEST(InputEventTest, MaskBitsFollowTheEventNumbers) {
  InputEvent event;
  event.type = InputEventType::kRightMouseDown;
  // kRightMouseDown is 3, and 1 << 3 is 8.
  EXPECT_EQ(eventMaskBit(InputEventType::kRightMouseDown), EventMask{8});
  // The low byte 0xEA has bits 1, 3, 5, 6 and 7 set. Bit 3 lets the right press through, while bit
  // 2, for kLeftMouseUp, is clear.
  EXPECT_TRUE(event.matches(0x1CEA));
  event.type = InputEventType::kLeftMouseUp;
  EXPECT_FALSE(event.matches(0x1CEA));
}

}  // namespace
}  // namespace ui
