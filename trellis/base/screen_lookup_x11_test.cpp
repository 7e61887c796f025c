#include "trellis/base/screen_lookup.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>

#include "platform/base/main_thread.h"
#include "platform/ui/screen_geometry.h"

namespace trellis {
namespace {

// On the two screens of tests/support/with_two_screens.sh: the primary 1920x1080 at the
// origin and a 1280x720 one to its right, top-aligned, so 360 points up from the bottom in
// bottom-left coordinates.
TEST(TwoScreensTest, CurrentScreenIsTheOneUnderThePointer) {
  if (QGuiApplication::screens().size() < 2) {
    GTEST_SKIP() << "one screen here; the two-screen run covers this";
  }
  struct Case {
    QPoint qt_pointer;
    QRectF expected;
  };
  // The server keeps the pointer on the screens, so the no-screen case is left to the table
  // test of the lookup.
  for (const Case& c :
       {Case{{2500, 300}, QRectF(1920, 360, 1280, 720)},
        Case{{1920, 100}, QRectF(1920, 360, 1280, 720)},  // its left edge
        Case{{1919, 100}, QRectF(0, 0, 1920, 1080)}, Case{{100, 900}, QRectF(0, 0, 1920, 1080)}}) {
    QCursor::setPos(c.qt_pointer);
    ASSERT_TRUE(platform::runMainLoopUntil([&] { return QCursor::pos() == c.qt_pointer; }, 5000));
    EXPECT_EQ(getCurScreenRect(), c.expected) << c.qt_pointer.x() << "," << c.qt_pointer.y();
  }
  EXPECT_EQ(ui::mainScreenFrame(), QRectF(0, 0, 1920, 1080));
}

}  // namespace
}  // namespace trellis
