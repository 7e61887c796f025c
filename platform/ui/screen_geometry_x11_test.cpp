#include "platform/ui/screen_geometry.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>

#include "platform/base/main_thread.h"
#include "tests/support/test_child.h"

namespace ui {
namespace {

// On the two screens of tests/support/with_two_screens.sh, run scaled by two: Qt's own view of
// the pointer is the oracle for converting the server's pixels, on either screen.
TEST(TwoScreensTest, NativePixelsMapOntoEachScreensOwnOrigin) {
  if (QGuiApplication::screens().size() < 2) {
    GTEST_SKIP() << "one screen here; the two-screen run covers this";
  }
  for (const QPoint native : {QPoint(2500, 300), QPoint(1920, 10), QPoint(100, 900)}) {
    const QPoint before = QCursor::pos();
    ASSERT_EQ(
        test_support::runTestProgram("xdotool", {"mousemove", "--sync", std::to_string(native.x()),
                                                 std::to_string(native.y())}),
        0);
    platform::runMainLoopUntil([&] { return QCursor::pos() != before; }, 2000);
    const QPointF converted = fromNativePixels(QPointF(native));
    EXPECT_NEAR(converted.x(), QCursor::pos().x(), 1) << native.x() << "," << native.y();
    EXPECT_NEAR(converted.y(), QCursor::pos().y(), 1) << native.x() << "," << native.y();
  }
}

}  // namespace
}  // namespace ui
