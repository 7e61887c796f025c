#include "platform/ui/window_geometry.h"

#include <gtest/gtest.h>

#include "platform/ui/screen_geometry.h"
#include "platform/ui/view.h"

namespace ui {
namespace {

// A window that keeps a margin around its content for its shadow: frames, window points and
// subviews all leave the margin out.
TEST(WindowGeometryTest, MarginStaysOutOfFramesWindowPointsAndSubviews) {
  View window(QRectF(100, 100, 200, 120));
  auto* child = new View(QRectF(10, 20, 50, 30));
  window.addSubview(child);
  window.show();
  const QRect plain = window.geometry();

  setWindowMargin(&window, 8);
  EXPECT_EQ(windowMargin(&window), 8);
  EXPECT_EQ(windowFrame(&window), QRectF(100, 100, 200, 120));
  EXPECT_EQ(window.frame(), QRectF(100, 100, 200, 120));
  EXPECT_EQ(window.geometry(), plain.adjusted(-8, -8, 8, 8));
  // Qt's top-left child geometry sits inside the margin; the bottom-left frame is unchanged.
  EXPECT_EQ(child->geometry(), QRect(18, 8 + 120 - 20 - 30, 50, 30));
  EXPECT_EQ(child->frame(), QRectF(10, 20, 50, 30));
  EXPECT_EQ(child->convertToWindow(QPointF(0, 0)), QPointF(10, 20));
  EXPECT_EQ(child->convertFromWindow(QPointF(10, 20)), QPointF(0, 0));
  EXPECT_EQ(window.convertToWindow(QPointF(5, 6)), QPointF(5, 6));
  EXPECT_EQ(window.convertFromWindow(QPointF(5, 6)), QPointF(5, 6));
  const QPointF child_corner = toQtGlobal(windowToScreen(&window, QPointF(10, 20)));
  EXPECT_EQ(locationInWindow(&window, child_corner), QPointF(10, 20));

  setWindowFrameOrigin(&window, QPointF(300, 50));
  EXPECT_EQ(windowFrame(&window), QRectF(300, 50, 200, 120));
  window.setFrameSize(QSizeF(220, 130));
  EXPECT_EQ(windowFrame(&window), QRectF(300, 50, 220, 130));
  EXPECT_EQ(window.geometry().size(), QSize(236, 146));

  setWindowMargin(&window, 0);
  EXPECT_EQ(windowFrame(&window), QRectF(300, 50, 220, 130));
  EXPECT_EQ(window.geometry(), toQtGlobal(QRectF(300, 50, 220, 130)).toRect());
  EXPECT_EQ(child->geometry(), QRect(10, 130 - 20 - 30, 50, 30));
}

// A hidden window gets Qt's resize events only once shown: its subviews move at once anyway.
TEST(WindowGeometryTest, HiddenWindowsSubviewsFollowTheMargin) {
  View window(QRectF(100, 100, 200, 120));
  auto* child = new View(QRectF(10, 20, 50, 30));
  window.addSubview(child);
  setWindowMargin(&window, 8);
  EXPECT_EQ(child->geometry(), QRect(18, 8 + 120 - 20 - 30, 50, 30));
  EXPECT_EQ(windowFrame(&window), QRectF(100, 100, 200, 120));
}

}  // namespace
}  // namespace ui
