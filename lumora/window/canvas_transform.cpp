/*
 * Holds one matrix that each step multiplies from the left, which in Qt's row-vector order applies
 * the new step before the earlier ones. Rotation and scale are read back from the matrix, not
 * stored, so they stay right only while scaling is uniform. The matrix works about the origin, so
 * the frame methods move the frame's centre there and back.
 */
#include "lumora/window/canvas_transform.h"

#include <cmath>
#include <numbers>

namespace lumora {
namespace {

// Truncation toward zero of a count of turns that the matrix holds only approximately: a
// rotation of exactly a quarter turn must not read as 0.9999999 of one.
long wholeTurns(double turns) {
  const double nearest = std::round(turns);
  return static_cast<long>(std::abs(turns - nearest) < 1e-6 ? nearest : std::trunc(turns));
}

}  // namespace

void CanvasTransform::scale(double factor) {
  matrix_ = QTransform::fromScale(factor, factor) * matrix_;
}

void CanvasTransform::rotate(double radians) {
  QTransform turn;
  turn.rotateRadians(radians);
  matrix_ = turn * matrix_;
}

void CanvasTransform::translate(double dx, double dy) {
  matrix_ = QTransform::fromTranslate(dx, dy) * matrix_;
}

double CanvasTransform::rotation() const {
  // The angle comes back within -pi to pi, so three quarter turns read as minus one.
  return std::atan2(matrix_.m12(), matrix_.m11());
}

double CanvasTransform::scaleX() const {
  return std::hypot(matrix_.m11(), matrix_.m12());
}

QRectF CanvasTransform::layerFrame(const QRectF& frame) const {
  const QPointF centre = frame.center();
  const QRectF around(-frame.width() / 2, -frame.height() / 2, frame.width(), frame.height());
  return matrix_.mapRect(around).translated(centre);
}

bool CanvasTransform::hits(const QRectF& frame, const QPointF& point) const {
  const QPointF centre = frame.center();
  const double theta = rotation();
  const double s = scaleX();
  // A zero scale leaves nothing to hit and would divide by zero below.
  if (s <= 0) {
    return false;
  }
  const QPointF t = translation();
  const double u = point.x() - t.x() - centre.x();
  const double v = point.y() - t.y() - centre.y();
  // Undoes the turn and the scale. For a 400 x 100 frame at the origin turned a quarter, (200,
  // 200) gives u 0 and v 150, hence the local point (350, 50), a hit.
  const double ur = (u * std::cos(theta) + v * std::sin(theta)) / s;
  const double vr = (-u * std::sin(theta) + v * std::cos(theta)) / s;
  const QPointF local(ur + centre.x(), vr + centre.y());
  // Right and top edges are outside, as with any frame.
  return local.x() >= frame.left() && local.x() < frame.right() && local.y() >= frame.top() &&
         local.y() < frame.bottom();
}

QPointF CanvasTransform::panStep(double dx, double dy, double fw, double fh) const {
  const double theta = rotation();
  const long n = wholeTurns(theta / (std::numbers::pi / 2));
  // The remainder keeps its sign in C++, so -1 and 1 tell the two quarter turns apart; a half turn
  // gives 0 and is handled last.
  const long r = n % 2;
  if (r == -1) {
    return fw > fh ? QPointF(dy, dx) : QPointF(-dy, -dx);
  }
  if (r == 1) {
    return fw > fh ? QPointF(-dy, -dx) : QPointF(dy, dx);
  }
  const long half_turns = wholeTurns(theta / std::numbers::pi);
  return half_turns % 2 == 0 ? QPointF(dx, dy) : QPointF(-dx, -dy);
}

}  // namespace lumora
