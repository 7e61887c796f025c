/*
 * Pins down where a View lands in Qt's top-left coordinates and what its backing and mask let
 * through. The geometry tests change a frame, a parent or the Qt position and compare both sides
 * of the flip: Qt y is the parent's height minus frame y minus frame height. Children are declared
 * after their parents, so they are destroyed first and no parent deletes a stack object.
 */
#include "platform/ui/view.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>

#include <thread>

#include "platform/ui/screen_geometry.h"
#include "platform/ui/test_support/qt_printers.h"

namespace ui {
namespace {

TEST(ViewTest, ChildKeepsItsBottomLeftFrameWhenTheParentResizes) {
  View parent(QRectF(100, 100, 200, 100));
  View child(QRectF(10, 20, 50, 30), &parent);
  parent.show();
  // 100 - 20 - 30 puts the child's top edge at Qt y 50.
  EXPECT_EQ(child.geometry(), QRect(10, 50, 50, 30));

  struct Case {
    QSizeF parent_size;
    QRect child_geometry;
  };
  for (const Case& c :
       {Case{{200, 300}, QRect(10, 250, 50, 30)}, Case{{120, 60}, QRect(10, 10, 50, 30)},
        Case{{200, 100}, QRect(10, 50, 50, 30)}}) {
    // Only the parent changes: at height 300 the child's top moves to 300 - 20 - 30 = 250, while
    // its own frame must stay as it was.
    parent.setFrameSize(c.parent_size);
    EXPECT_EQ(child.geometry(), c.child_geometry) << c.parent_size.height();
    EXPECT_EQ(child.frame(), QRectF(10, 20, 50, 30));
  }
}

TEST(ViewTest, SubviewsOfAHiddenViewFollowItsSizeAtOnce) {
  View parent(QRectF(0, 0, 200, 100));
  View child(QRectF(10, 20, 50, 30), &parent);
  // Qt holds back a hidden widget's resize event until it is shown, so the parent's applyFrame has
  // to place its subviews directly.
  parent.setFrameSize(QSizeF(200, 300));
  EXPECT_EQ(child.geometry(), QRect(10, 250, 50, 30));
  parent.show();
  EXPECT_EQ(child.geometry(), QRect(10, 250, 50, 30));
}

TEST(ViewTest, FrameSettersPlaceTheViewFromTheParentsBottom) {
  View parent(QRectF(0, 0, 200, 100));
  View child(QRectF(), &parent);
  parent.show();
  child.setFrame(QRectF(0, 0, 200, 10));
  EXPECT_EQ(child.geometry(), QRect(0, 90, 200, 10));
  // The setter keeps the size of 200 x 10, so Qt y is 100 - 70 - 10 = 20; growing to height 30
  // below keeps the origin and raises the top to 0.
  child.setFrameOrigin(QPointF(5, 70));
  EXPECT_EQ(child.geometry(), QRect(5, 20, 200, 10));
  child.setFrameSize(QSizeF(20, 30));
  EXPECT_EQ(child.geometry(), QRect(5, 0, 20, 30));
  EXPECT_EQ(child.bounds(), QRectF(0, 0, 20, 30));
}

TEST(ViewTest, AMoveThroughQtBecomesTheFrame) {
  View parent(QRectF(0, 0, 200, 100));
  View child(QRectF(10, 10, 40, 20), &parent);
  parent.show();
  child.move(30, 0);
  // The Move event is turned back into a frame: 100 - 0 - 20 = 80 from the bottom, and that
  // distance then survives the parent's growth.
  EXPECT_EQ(child.frame(), QRectF(30, 80, 40, 20));
  parent.setFrameSize(QSizeF(200, 200));
  EXPECT_EQ(child.geometry(), QRect(30, 100, 40, 20));
}

TEST(ViewTest, ReparentedViewIsPlacedInItsNewParent) {
  View first(QRectF(0, 0, 100, 100));
  View second(QRectF(0, 0, 100, 400));
  View child(QRectF(0, 0, 10, 10), &first);
  first.show();
  second.show();
  // setParent hides a widget, so addSubview shows it again; the ParentChange event moves the
  // resize filter to the new parent.
  second.addSubview(&child);
  EXPECT_TRUE(child.isVisible());
  EXPECT_EQ(child.geometry(), QRect(0, 390, 10, 10));
  // The old parent's resizes no longer move it.
  first.setFrameSize(QSizeF(100, 50));
  EXPECT_EQ(child.geometry(), QRect(0, 390, 10, 10));
}

TEST(ViewTest, WindowFrameIsInBottomLeftScreenCoordinates) {
  View window(QRectF(100, 200, 300, 100));
  // Without a frame, move() and geometry() speak of the same corner, so the expected positions
  // need no allowance for a title bar.
  window.setWindowFlag(Qt::FramelessWindowHint);
  const double screen_height = primaryScreenHeight();
  EXPECT_EQ(window.geometry(), QRect(100, static_cast<int>(screen_height) - 300, 300, 100));
  window.show();
  window.move(50, 0);  // top edge at the top of the screen
  EXPECT_EQ(window.frame(), QRectF(50, screen_height - 100, 300, 100));
}

TEST(ViewTest, PointsConvertBetweenAViewAndItsWindow) {
  View window(QRectF(0, 0, 200, 100));
  View outer(QRectF(20, 10, 100, 60), &window);
  View inner(QRectF(5, 5, 20, 20), &outer);
  window.show();
  // The offsets add up: 20 + 5 across and 10 + 5 up.
  EXPECT_EQ(inner.convertToWindow(QPointF(0, 0)), QPointF(25, 15));
  EXPECT_EQ(inner.convertToWindow(QPointF(20, 20)), QPointF(45, 35));
  EXPECT_EQ(inner.convertFromWindow(QPointF(25, 15)), QPointF(0, 0));
  // A window converting to itself takes a branch of its own, without mapTo, and must return the
  // point unchanged.
  EXPECT_EQ(window.convertToWindow(QPointF(3, 4)), QPointF(3, 4));
  EXPECT_EQ(outer.toQt(QPointF(0, 0)), QPointF(0, 60));
  EXPECT_EQ(outer.fromQt(QRectF(0, 0, 10, 10)), QRectF(0, 50, 10, 10));
}

TEST(ViewTest, BackingPaintsARoundedBackgroundUnderTheSubclass) {
  View view(QRectF(0, 0, 100, 50));
  view.setWindowFlag(Qt::FramelessWindowHint);
  view.setAttribute(Qt::WA_TranslucentBackground);
  view.setBackgroundColor(Qt::white);
  view.setCornerRadius(10);
  const QImage image = view.grab().toImage();
  EXPECT_EQ(image.pixelColor(50, 25), QColor(Qt::white));
  // The corner pixel lies outside the arc of radius 10, so it stays transparent.
  EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
  EXPECT_EQ(image.pixelColor(99, 49).alpha(), 0);
}

TEST(ViewTest, ClipsToBoundsCutsSubviewsToTheRoundedOutline) {
  View parent(QRectF(0, 0, 100, 50));
  View child(QRectF(0, 0, 100, 50), &parent);
  child.setCornerRadius(10);
  // A radius alone sets no mask; clipping must be switched on as well.
  EXPECT_TRUE(child.mask().isEmpty());
  child.setClipsToBounds(true);
  EXPECT_FALSE(child.mask().contains(QPoint(0, 0)));
  EXPECT_TRUE(child.mask().contains(QPoint(50, 25)));
  // The outline follows the size.
  child.setFrameSize(QSizeF(200, 50));
  // x 150 lies beyond the old width of 100, so it is in the mask only if that was rebuilt for the
  // new size.
  EXPECT_TRUE(child.mask().contains(QPoint(150, 25)));
  EXPECT_FALSE(child.mask().contains(QPoint(199, 0)));
  child.setClipsToBounds(false);
  EXPECT_TRUE(child.mask().isEmpty());
}

}  // namespace
// Qt's widgets belong to the main thread: a view built elsewhere is caught where it is built.
TEST(ViewDeathTest, BuildingAViewOffTheMainThreadStopsAtTheCheck) {
  // The threadsafe style runs the death test in a freshly started copy of the program, which suits
  // a statement that starts a thread.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(std::thread([] { View view(QRectF(0, 0, 10, 10)); }).join(),
               "view.cpp:[0-9]+: View runs off the main thread");
}

}  // namespace ui
