/*
 * Tells a jump from edge to centre by comparing the previous point with the frame's four sides and
 * the current one with its midpoint.
 */
#include "gesture_agent/agent/screen_edge_jump.h"

#include <cmath>

namespace gesture {
namespace {

constexpr float kMargin = 30.0f;

// Compared in single precision, as the screen metrics are.
bool near(double a, double b) {
  // The limit itself is outside: 29.5 is near, 30 is not.
  return std::fabs(static_cast<float>(a - b)) < kMargin;
}

}  // namespace

bool isEdgeToCentreJump(const QPointF& previous, const QPointF& current, const QRectF& main_frame) {
  const double x0 = main_frame.x();
  const double y0 = main_frame.y();
  const double w = main_frame.width();
  const double h = main_frame.height();
  // One side is enough here, whereas the centre needs both axes.
  const bool at_edge = near(previous.y(), y0) || near(previous.y(), y0 + h) ||
                       near(previous.x(), x0) || near(previous.x(), x0 + w);
  const bool at_centre = near(current.x(), x0 + w / 2) && near(current.y(), y0 + h / 2);
  return at_edge && at_centre;
}

}  // namespace gesture
