/*
 * Checks the viewer's window and canvas arithmetic against sizes worked out by hand. Two
 * table-driven tests cover the fit to the screen and the choice of canvas and window, and a third
 * covers the frames used after full screen and the centring helpers. The screens differ in origin
 * as well as size, so a result that ignored the screen's offset would fail.
 */
#include "lumora/window/viewer_geometry.h"

#include <gtest/gtest.h>

namespace lumora {
namespace {

// With 25 points kept for the title bar, images here may be at most 850 high.
const QRectF kLaptop(0, 0, 1440, 875);
const QRectF kFullHd(0, 40, 1920, 1040);  // 1920 x 1080 less a 40-point panel at the bottom
const QRectF kRightScreen(1920, 0, 1280, 1024);

TEST(ViewerGeometryTest, ScreenFitKeepsWithinTheVisibleArea) {
  struct Case {
    QSizeF image;
    QRectF screen;
    QSizeF fit;
  };
  // Either limit can decide: 4000 x 1600 on the full HD screen is held by its width, 1600 * 1920 /
  // 4000 = 768, and 1500 x 4000 by its height, 1015 * 1500 / 4000 = 380.625.
  const Case cases[] = {
      {{3000, 1000}, kLaptop, {1440, 480}},     {{800, 2000}, kLaptop, {340, 850}},
      {{300, 200}, kLaptop, {300, 200}},        {{4000, 1600}, kFullHd, {1920, 768}},
      {{1500, 4000}, kFullHd, {380.625, 1015}}, {{4000, 1600}, kRightScreen, {1280, 512}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.image.width() << "x" << c.image.height());
    const QSizeF fit = ViewerGeometry::screenFit(c.image, c.screen);
    EXPECT_DOUBLE_EQ(fit.width(), c.fit.width());
    EXPECT_DOUBLE_EQ(fit.height(), c.fit.height());
  }
}

TEST(ViewerGeometryTest, CanvasAndWindowFollowTheFourCases) {
  struct Case {
    const char* name;
    QSizeF image;
    QSizeF content;
    QRectF screen;
    bool change;
    QRectF canvas;
    bool window_changes;
    QRectF window;
  };
  // The letters name the outcome of comparing the fitted image with the content: A is wider and
  // taller, B only wider, C only taller, D neither. In A without change, 5000 x 2000 first fits
  // the screen as 1920 x 768, then k = max(1920 / 800, 768 / 600) = 2.4 gives 800 x 320.
  const Case cases[] = {
      {"D: smaller image is centred, never enlarged",
       {300, 200},
       {600, 425},
       kLaptop,
       true,
       {150, 100, 300, 200},
       false,
       {}},
      {"B without change: scaled down by k = 2",
       {1200, 300},
       {600, 425},
       kLaptop,
       false,
       {0, 125, 600, 150},
       false,
       {}},
      {"A with change: the window takes the fitted size",
       {5000, 2000},
       {800, 600},
       kFullHd,
       true,
       {0, 0, 1920, 768},
       true,
       {0, 40 + (1040 - 768 - 25) / 2.0, 1920, 793}},
      {"A without change: scaled into the window",
       {5000, 2000},
       {800, 600},
       kFullHd,
       false,
       {0, (600 - 320 - 25) / 2.0, 800, 320},
       false,
       {}},
      {"B with change",
       {1200, 300},
       {800, 600},
       kFullHd,
       true,
       {0, (600 - 300 - 25) / 2.0, 1200, 300},
       true,
       {360, 40 + (1040 - 600 - 25) / 2.0, 1200, 600}},
      {"C with change",
       {400, 900},
       {800, 600},
       kFullHd,
       true,
       {200, 0, 400, 900},
       true,
       {560, 40 + (1040 - 900 - 25) / 2.0, 800, 925}},
      {"B on the right screen",
       {4000, 1600},
       {800, 600},
       kRightScreen,
       true,
       {0, (600 - 512 - 25) / 2.0, 1280, 512},
       true,
       {1920, (1024 - 600 - 25) / 2.0, 1280, 600}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto layout = ViewerGeometry::adjustCanvasFrame(c.image, c.content, c.screen, c.change);
    // Qt compares QRectF values with a small tolerance, so rounding in the divisions does not fail
    // a row.
    EXPECT_EQ(layout.canvas, c.canvas);
    EXPECT_EQ(layout.window_changes, c.window_changes);
    // The window frame has meaning only when the window changes; the other rows leave it empty.
    if (c.window_changes) {
      EXPECT_EQ(layout.window, c.window);
    }
  }
}

TEST(ViewerGeometryTest, LeavingFullScreenFramesAndResizeCentring) {
  // Normal canvas frames for a content size, by the same four cases without scaling.
  EXPECT_EQ(ViewerGeometry::normalCanvasFrame({300, 200}, {600, 425}, kLaptop),
            QRectF(150, 100, 300, 200));
  // The fitted 1440 x 480 exceeds the 600 x 425 content both ways, so the origin is 0, 0 and the
  // size is kept.
  EXPECT_EQ(ViewerGeometry::normalCanvasFrame({3000, 1000}, {600, 425}, kLaptop),
            QRectF(0, 0, 1440, 480));
  // The window frame grows to the picture unless the minimum size rules.
  const QRectF content_frame(10, 10, 500, 400);
  EXPECT_EQ(ViewerGeometry::normalWindowFrame({1440, 480}, {500, 400}, kLaptop, content_frame),
            QRectF(0, (875 - 480 - 25) / 2.0, 1440, 505));
  // 300 is not above 500 and 200 is not above 400 - 25, so the frame passed in comes back.
  EXPECT_EQ(ViewerGeometry::normalWindowFrame({300, 200}, {500, 400}, kLaptop, content_frame),
            content_frame);
  // One point of extra canvas width is enough, although its height is under the limit.
  EXPECT_TRUE(ViewerGeometry::needsNormalWindowFrame({501, 402}, {501, 300}));
  // A content width of exactly 502 already rules the change out, however wide the canvas.
  EXPECT_FALSE(ViewerGeometry::needsNormalWindowFrame({502, 402}, {900, 300}));
  // A canvas exactly at both limits does not count as too large.
  EXPECT_FALSE(ViewerGeometry::needsNormalWindowFrame({501, 402}, {500, 376}));
  // A resize keeps the canvas size and centres it, with no allowance for the title bar.
  EXPECT_EQ(ViewerGeometry::centredCanvasOrigin({300, 200}, {700, 500}), QPointF(200, 150));
  EXPECT_EQ(ViewerGeometry::centredOrigin({800, 600}, kFullHd), QPointF(560, 260));
}

}  // namespace
}  // namespace lumora
