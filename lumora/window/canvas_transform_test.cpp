/*
 * Checks the transform with frames whose centre and extents are easy to work out by hand:
 * composition order, hit testing and the drag step. Results that pass through sines and cosines
 * are compared with a tolerance, since a quarter turn leaves tiny residues in the matrix.
 */
#include "lumora/window/canvas_transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace lumora {
namespace {

constexpr double kQuarter = std::numbers::pi / 2;

TEST(CanvasTransformTest, StepsComposeAboutTheCentre) {
  CanvasTransform transform;
  const QRectF frame(100, 50, 400, 200);
  transform.scale(2.0);
  // The centre (300, 150) stays put while 400 x 200 doubles around it, which puts the corner at
  // (-100, -50).
  EXPECT_EQ(transform.layerFrame(frame), QRectF(-100, -50, 800, 400));
  transform.rotate(-kQuarter);
  EXPECT_NEAR(transform.rotation(), -kQuarter, 1e-9);
  EXPECT_NEAR(transform.scaleX(), 2.0, 1e-9);
  const QRectF turned = transform.layerFrame(frame);
  EXPECT_NEAR(turned.width(), 400, 1e-9);
  EXPECT_NEAR(turned.height(), 800, 1e-9);
  // A translation in the layer's coordinates moves by the scaled, turned step.
  transform.translate(10, 0);
  EXPECT_NEAR(transform.translation().x(), 0, 1e-9);
  // Ten units along the layer's x axis are doubled by the scale and pointed down by the turn.
  EXPECT_NEAR(transform.translation().y(), -20, 1e-9);
}

TEST(CanvasTransformTest, HitTestFollowsTheTransformedImage) {
  CanvasTransform transform;
  const QRectF frame(0, 0, 400, 100);
  EXPECT_TRUE(transform.hits(frame, {390, 50}));
  EXPECT_FALSE(transform.hits(frame, {200, 150}));
  transform.rotate(kQuarter);  // now 100 wide and 400 tall about (200, 50)
  EXPECT_FALSE(transform.hits(frame, {390, 50}));
  // The turned image spans x 150 to 250 and y -150 to 250.
  EXPECT_TRUE(transform.hits(frame, {200, 200}));
  transform.reset();
  transform.scale(0.5);
  // At half size the image spans x 100 to 300, so 10 misses and 110 hits.
  EXPECT_FALSE(transform.hits(frame, {10, 50}));
  EXPECT_TRUE(transform.hits(frame, {110, 50}));
}

TEST(CanvasTransformTest, PanStepExchangesAxesByRotation) {
  struct Case {
    double rotation;
    double fw, fh;
    QPointF step;
  };
  // Each quarter turn appears with a wide and a tall frame, because panStep chooses its signs by
  // that comparison too.
  const Case cases[] = {
      {0, 400, 200, {3, 5}},           {-kQuarter, 400, 200, {5, 3}},
      {-kQuarter, 200, 400, {-5, -3}}, {kQuarter, 400, 200, {-5, -3}},
      {kQuarter, 200, 400, {5, 3}},    {std::numbers::pi, 400, 200, {-3, -5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rotation);
    CanvasTransform transform;
    transform.rotate(c.rotation);
    const QPointF step = transform.panStep(3, 5, c.fw, c.fh);
    EXPECT_NEAR(step.x(), c.step.x(), 1e-9);
    EXPECT_NEAR(step.y(), c.step.y(), 1e-9);
  }
}

}  // namespace
}  // namespace lumora
