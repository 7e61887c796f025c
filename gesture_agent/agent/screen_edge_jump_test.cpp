/*
 * Checks the edge-to-centre test on a 1920 x 1080 frame, then on one placed to its right, to show
 * that distances are measured from the frame's own origin.
 */
#include "gesture_agent/agent/screen_edge_jump.h"

#include <gtest/gtest.h>

namespace gesture {
namespace {

TEST(ScreenEdgeJumpTest, OnlyAJumpFromAnEdgeToTheCentreCounts) {
  const QRectF screen(0, 0, 1920, 1080);
  const QPointF centre(960, 540);
  struct Case {
    const char* name;
    QPointF previous;
    QPointF current;
    bool jump;
  };
  // The rows pair values just inside the limit with values on it: 29 against 30 from the edge,
  // 29.5 against 30 from the centre.
  const Case cases[] = {
      {"from the left edge", {29, 500}, centre, true},
      {"from the right edge", {1900, 500}, centre, true},
      {"from the bottom edge", {800, 5}, centre, true},
      {"from the top edge", {800, 1060}, centre, true},
      {"from 30 points inside", {30, 500}, centre, false},
      {"from the middle of the screen", {700, 500}, centre, false},
      {"to near the centre", {10, 500}, {960 + 29.5, 540 - 29.5}, true},
      {"to 30 points off the centre", {10, 500}, {990, 540}, false},
      {"along the edge", {10, 500}, {10, 540}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isEdgeToCentreJump(c.previous, c.current, screen), c.jump) << c.name;
  }
  // The frame's origin counts: the same points on a screen placed elsewhere are no jump.
  EXPECT_FALSE(isEdgeToCentreJump({29, 500}, centre, QRectF(1920, 0, 1920, 1080)));
  // 1930 is 10 points inside the left edge at 1920, and the centre is 1920 + 960 = 2880.
  EXPECT_TRUE(isEdgeToCentreJump({1930, 500}, {2880, 540}, QRectF(1920, 0, 1920, 1080)));
}

}  // namespace
}  // namespace gesture
