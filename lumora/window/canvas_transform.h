#pragma once

#include <QPointF>
#include <QRectF>
#include <QTransform>

namespace lumora {

// The canvas layer's transform about its centre: rotation, uniform scale and translation,
// each new step composed onto the current matrix in the layer's own coordinates. Points are
// bottom-left (y up), relative to the layer's position (the centre of the canvas frame).
class CanvasTransform {
 public:
  void scale(double factor);
  void rotate(double radians);
  void translate(double dx, double dy);
  void reset() { matrix_ = QTransform(); }

  // The values readable by key: "transform.rotation", "transform.scale.x",
  // "transform.translation.x" / ".y".
  double rotation() const;
  double scaleX() const;
  QPointF translation() const { return {matrix_.dx(), matrix_.dy()}; }
  const QTransform& matrix() const { return matrix_; }

  // The layer's frame: `frame` (the untransformed canvas frame) under the transform.
  QRectF layerFrame(const QRectF& frame) const;
  // Whether `point` (same coordinates as `frame`) falls on the transformed image.
  bool hits(const QRectF& frame, const QPointF& point) const;
  // The drag step (dx, dy) in the layer's coordinates for the current rotation, given the layer
  // frame's width and height.
  QPointF panStep(double dx, double dy, double frame_width, double frame_height) const;

 private:
  QTransform matrix_;
};

}  // namespace lumora
