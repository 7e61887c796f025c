#include "trellis/base/screen_lookup.h"

#include <gtest/gtest.h>

namespace trellis {
namespace {

TEST(ScreenLookupTest, FirstScreenHoldingThePointWithEdgeRules) {
  // Main screen 1920x1080 at the origin; a second one to its right, raised by 200 points.
  const QRectF main(0, 0, 1920, 1080);
  const QRectF right(1920, 200, 1280, 1024);
  const QList<QRectF> frames = {main, right};
  struct Case {
    QPointF point;
    QRectF expected;
  } cases[] = {
      {{100, 100}, main},   {{0, 0}, main},  // left and bottom edges are inside
      {{1920, 500}, right},                  // right edge of main is outside it
      {{2000, 1224}, main},                  // top edge of right is outside; no screen: main
      {{2000, 199}, main},                   // below the right screen
      {{-5, 10}, main},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(screenFrameContaining(c.point, frames, main), c.expected)
        << c.point.x() << "," << c.point.y();
  }
}

}  // namespace
}  // namespace trellis
