/*
 * Checks the incremental trail image and its region by comparing them with a reference: a fresh
 * layer that draws the same points in one sync, or a full scan of the image. The cases cover
 * growth point by point, reset, a new size and release, after which leftover pixels or a stale
 * count of drawn points would show as a difference.
 */
#include "gesture_agent/overlay/trail_layer.h"

#include <gtest/gtest.h>

#include <QBitmap>

#include <cmath>

namespace gesture {
namespace {

constexpr QSize kSize(400, 300);

// Scans the whole image at once, whereas region() measures only the rectangle touched since it was
// last asked.
QRegion opaquePixels(const QImage& image) {
  return QRegion(QBitmap::fromImage(image.createAlphaMask()));
}

// A wavy trail in bottom-left coordinates.
std::vector<QPointF> wave(int count, double y) {
  std::vector<QPointF> points;
  for (int i = 0; i < count; ++i) {
    points.emplace_back(20 + i * 3, y + 30 * std::sin(i * 0.3));
  }
  return points;
}

TEST(TrailLayerTest, RegionFollowsWhatIsDrawnFrameByFrame) {
  TrailLayer layer(Qt::blue, 4);
  const std::vector<QPointF> all = wave(100, 150);
  std::vector<QPointF> points;
  // The first pass has one point and draws nothing; each later one adds a single segment. As
  // region() is asked only after the loop, it measures the union of all those rectangles.
  for (const QPointF& point : all) {
    points.push_back(point);
    layer.sync(points, kSize);
  }
  EXPECT_FALSE(layer.region().isEmpty());
  EXPECT_EQ(layer.region(), opaquePixels(layer.image()));
  // The last stretch is drawn: the middle of the last segment is blue.
  const QPointF middle = (all[all.size() - 1] + all[all.size() - 2]) / 2;
  const QPoint pixel(static_cast<int>(middle.x()),
                     static_cast<int>(std::floor(kSize.height() - middle.y())));
  EXPECT_GT(qBlue(layer.image().pixel(pixel)), 200);
}

TEST(TrailLayerTest, ResetStartsANewTrail) {
  TrailLayer layer(Qt::blue, 4);
  layer.sync(wave(100, 200), kSize);
  // A copy is needed, since region() returns a reference to a member that the next sync clears.
  const QRegion first = layer.region();

  layer.reset();
  const std::vector<QPointF> second = wave(50, 60);
  layer.sync(second, kSize);

  TrailLayer fresh(Qt::blue, 4);
  fresh.sync(second, kSize);
  EXPECT_EQ(layer.image(), fresh.image());
  EXPECT_EQ(layer.region(), fresh.region());
  // The waves cannot touch: the first keeps y within 170 to 230, the second within 30 to 90.
  EXPECT_TRUE(layer.region().intersected(first).isEmpty());

  // Fewer than two points draw nothing.
  layer.reset();
  layer.sync({QPointF(10, 10)}, kSize);
  EXPECT_TRUE(layer.region().isEmpty());
  EXPECT_TRUE(opaquePixels(layer.image()).isEmpty());
}

TEST(TrailLayerTest, NewSizeRedrawsTheWholeTrail) {
  TrailLayer layer(Qt::blue, 4);
  const std::vector<QPointF> points = wave(60, 100);
  layer.sync(points, kSize);
  // The points are unchanged, so only the new size forces a redraw. The flip depends on the
  // height: y = 100 moves from row 200 to row 100.
  layer.sync(points, QSize(500, 200));

  TrailLayer fresh(Qt::blue, 4);
  fresh.sync(points, QSize(500, 200));
  EXPECT_EQ(layer.image(), fresh.image());
  EXPECT_EQ(layer.region(), fresh.region());
}

}  // namespace
}  // namespace gesture

namespace gesture {
namespace {

TEST(TrailLayerTest, ReleaseGivesTheImageBackAndTheNextTrailIsWhole) {
  TrailLayer layer(Qt::blue, 4);
  layer.sync(wave(100, 200), kSize);
  // The null image no longer matches kSize, so the next sync allocates and clears a new one.
  layer.release();
  EXPECT_TRUE(layer.image().isNull());
  EXPECT_TRUE(layer.region().isEmpty());

  const std::vector<QPointF> next = wave(30, 90);
  layer.sync(next, kSize);
  TrailLayer fresh(Qt::blue, 4);
  fresh.sync(next, kSize);
  EXPECT_EQ(layer.image(), fresh.image());
  EXPECT_EQ(layer.region(), fresh.region());
}

}  // namespace
}  // namespace gesture
