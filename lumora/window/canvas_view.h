#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <memory>

#include "lumora/window/canvas_transform.h"

class QMovie;
class QPainter;
class QVariantAnimation;

namespace lumora {

// The view that shows the current image. It spans the window's content; its frame (bottom-left,
// in the content's coordinates) is where the image lies before zoom, rotation and panning, which
// only change the layer transform. Keys become the window's notifications; a press that misses
// the transformed image goes on to the window.
class CanvasView : public QWidget {
  Q_OBJECT

 public:
  explicit CanvasView(QWidget* parent = nullptr);
  ~CanvasView() override;

  // A still image, or an animated one played from its file. A picture decoded smaller than it
  // is keeps its own size in points as `size`.
  void setImage(const QImage& image, const QSizeF& size = QSizeF());
  void setMovie(const QString& path);
  // The size of what is shown, in points: the picture's own (capped) size, whatever size it was
  // decoded at; a movie's first frame.
  QSizeF imageSize() const;
  // What is shown now, as a still image (a movie's current frame).
  QImage currentImage() const;
  bool isAnimated() const { return movie_ != nullptr; }

  QRectF frame() const { return frame_; }
  void setFrame(const QRectF& frame);
  void setFrameOrigin(const QPointF& origin);
  QRectF layerFrame() const { return transform_.layerFrame(frame_); }
  CanvasTransform& transform() { return transform_; }
  const CanvasTransform& transform() const { return transform_; }
  void setLayerBackground(const QColor& colour);
  QColor layerBackground() const { return background_; }

  // Rotation by `radians` composed at once, drawn as a 0.3-second turn.
  void rotateAnimated(double radians);
  static constexpr int kRotationMilliseconds = 300;
  // The layer's rotation as drawn now: behind transform().rotation() while a turn is drawn.
  double shownRotation() const { return transform_.rotation() + rotation_remaining_; }
  void transformChanged() { update(); }

  // Whether a point of the content (bottom-left) falls on the transformed image.
  bool hitTest(const QPointF& content_point) const;

  // Drags the canvas cannot use go to the window (which may move itself).
  void setWindowDragHandler(std::function<void(QMouseEvent*)> handler) {
    window_drag_ = std::move(handler);
  }
  // Called when the context menu is about to open at a global position.
  void setContextMenuHandler(std::function<void(const QPoint&)> handler) {
    context_menu_ = std::move(handler);
  }

 protected:
  // QWidget:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void paintUpright(QPainter& painter, const QImage& shown);
  void paintTransformed(QPainter& painter, const QImage& shown);
  QPointF toContent(const QPointF& qt_point) const;
  QRectF toQt(const QRectF& frame) const;
  void pan(QMouseEvent* event);

  QImage image_;
  std::unique_ptr<QMovie> movie_;
  QSizeF image_size_;
  QRectF frame_;
  CanvasTransform transform_;
  QColor background_{Qt::black};
  QPointF lastPoint;
  bool dragging_image_ = false;
  QVariantAnimation* rotation_ = nullptr;
  double rotation_remaining_ = 0;  // radians still to turn on screen
  std::function<void(QMouseEvent*)> window_drag_;
  std::function<void(const QPoint&)> context_menu_;
};

}  // namespace lumora
