#include <gtest/gtest.h>

#include <QWidget>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/base/main_thread.h"
#include "platform/ui/global_event_monitor.h"
#include "platform/ui/screen_geometry.h"

namespace ui {
namespace {

void xdotool(const std::string& arguments) {
  ASSERT_EQ(std::system(("xdotool " + arguments).c_str()), 0) << arguments;
}

bool sawType(const std::vector<InputEvent>& events, InputEventType type) {
  for (const InputEvent& e : events) {
    if (e.type == type) {
      return true;
    }
  }
  return false;
}

// Real pointer input from the X server, read as XInput2 raw events. xdotool speaks the server's
// pixels; the test also runs with QT_SCALE_FACTOR=2, where Qt's coordinates are half of them.
TEST(GlobalInputSourceX11Test, ReportsPointerInputOverOtherWindowsOnly) {
  QWidget own;
  own.setWindowFlag(Qt::FramelessWindowHint);
  own.setGeometry(100, 100, 200, 200);
  own.show();
  ASSERT_TRUE(platform::runMainLoopUntil([&] { return own.isVisible(); }, 5000));
  platform::runMainLoopUntil([] { return false; }, 300);
  const double ratio = own.devicePixelRatioF();

  std::vector<InputEvent> seen;
  GlobalEventMonitor monitor(~EventMask{0}, [&](const InputEvent& e) { seen.push_back(e); });
  // A warp moves no device; a relative move is what a mouse does.
  xdotool("mousemove 900 700");
  xdotool("mousemove_relative 5 5");
  ASSERT_TRUE(
      platform::runMainLoopUntil([&] { return sawType(seen, InputEventType::kMouseMoved); }, 5000));
  const QPointF expected = fromQtGlobal(QPointF(905, 705) / ratio);
  EXPECT_NEAR(seen.back().screen_location.x(), expected.x(), 1);
  EXPECT_NEAR(seen.back().screen_location.y(), expected.y(), 1);
  EXPECT_EQ(seen.back().window, nullptr);

  xdotool("click 1");
  ASSERT_TRUE(platform::runMainLoopUntil(
      [&] { return sawType(seen, InputEventType::kLeftMouseUp); }, 5000));
  EXPECT_TRUE(sawType(seen, InputEventType::kLeftMouseDown));

  // Over this application's own window the input is its own, not another application's.
  const QPoint inside = (QPointF(own.geometry().center()) * ratio).toPoint();
  xdotool("mousemove " + std::to_string(inside.x() - 10) + " " + std::to_string(inside.y() - 10));
  xdotool("mousemove_relative 10 10");
  platform::runMainLoopUntil([] { return false; }, 300);
  seen.clear();
  xdotool("click 3");
  platform::runMainLoopUntil([] { return false; }, 500);
  EXPECT_FALSE(sawType(seen, InputEventType::kRightMouseDown));
}

}  // namespace
}  // namespace ui
