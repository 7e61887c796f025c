#pragma once

#include <QPointF>
#include <QRectF>

#include <cmath>

namespace gesture {

// The pointer jumped from a screen edge to the screen's centre between two drags: `previous`
// lies within 30 points of an edge of `main_frame` and `current` within 30 points of its centre
// on both axes. Such a jump is the pointer being put back by software rather than moved by hand,
// and it ends the gesture. Screen coordinates. Inline: it is asked of every drag.
inline bool isEdgeToCentreJump(const QPointF& previous,
                               const QPointF& current,
                               const QRectF& main_frame) {
  // Compared in single precision, as the screen metrics are.
  const auto near = [](double a, double b) { return std::fabs(static_cast<float>(a - b)) < 30.0f; };
  const double x0 = main_frame.x();
  const double y0 = main_frame.y();
  const double w = main_frame.width();
  const double h = main_frame.height();
  const bool at_edge = near(previous.y(), y0) || near(previous.y(), y0 + h) ||
                       near(previous.x(), x0) || near(previous.x(), x0 + w);
  const bool at_centre = near(current.x(), x0 + w / 2) && near(current.y(), y0 + h / 2);
  return at_edge && at_centre;
}

}  // namespace gesture
