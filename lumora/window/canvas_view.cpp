#include "lumora/window/canvas_view.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMovie>
#include <QPainter>
#include <QVariantAnimation>

#include <cstdlib>

#include "lumora/host/notification_center.h"
#include "platform/base/log.h"

namespace lumora {
namespace {

constexpr QColor kWindowColour(34, 34, 34);

void postKeyNotification(const char* name) {
  NotificationCenter::defaultCenter().post(name, nullptr);
}

// The notification a key posts, or null for keys the canvas leaves alone. Control stands for
// the Command key of the design.
const char* notificationForKey(const QKeyEvent& event) {
  // Dropping the keypad flag lets Control with the keypad's minus match the exact comparison
  // below; any further modifier makes it fail.
  const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
  switch (event.key()) {
    case Qt::Key_Escape:
      return "imageviewWndClose";
    case Qt::Key_Up:
      return "imageviewZoomIn";
    case Qt::Key_Down:
      return "imageviewZoomOut";
    case Qt::Key_Left:
      return "imageviewPreImage";
    case Qt::Key_Right:
      return "imageviewNextImage";
    case Qt::Key_Equal:
      return modifiers == Qt::ControlModifier ? "imageviewZoomIn" : nullptr;
    case Qt::Key_Minus:
      return modifiers == Qt::ControlModifier ? "imageviewZoomOut" : nullptr;
    default:
      return nullptr;
  }
}

}  // namespace

CanvasView::CanvasView(QWidget* parent) : QWidget(parent) {
  // The canvas spans the window and paints all of it: nothing behind it needs painting.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
}

// Defined where QMovie is a complete type, which destroying movie_ needs.
CanvasView::~CanvasView() = default;

void CanvasView::setImage(const QImage& image, const QSizeF& size) {
  // currentImage() prefers the movie, so it has to go before a still image can show.
  movie_.reset();
  image_ = image;
  // A valid size overrides the image's own, so the pixels may be decoded at another resolution
  // than the size reported.
  image_size_ = size.isValid() ? size : image.deviceIndependentSize();
  update();
}

void CanvasView::setMovie(const QString& path) {
  auto movie = std::make_unique<QMovie>(path);
  if (!movie->isValid()) {
    setImage(QImage());
    return;
  }
  image_ = QImage();
  movie_ = std::move(movie);
  movie_->jumpToFrame(0);
  image_size_ = movie_->currentImage().size();
  // A new frame repaints the layer alone: the loading animation plays while the first picture
  // is decoded, and must not take the whole window's pixels each time.
  connect(movie_.get(), &QMovie::frameChanged, this, [this] {
    if (transform_.matrix().isIdentity() && rotation_remaining_ == 0) {
      update(toQt(frame_).toAlignedRect());
    } else {
      update();
    }
  });
  movie_->start();
  update();
}

QSizeF CanvasView::imageSize() const {
  return image_size_;
}

QImage CanvasView::currentImage() const {
  return movie_ ? movie_->currentImage() : image_;
}

void CanvasView::setFrame(const QRectF& frame) {
  frame_ = frame;
  update();
}

void CanvasView::setFrameOrigin(const QPointF& origin) {
  frame_.moveTopLeft(origin);  // top-left of the rectangle is its bottom-left corner here
  update();
}

void CanvasView::setLayerBackground(const QColor& colour) {
  background_ = colour;
  update();
}

void CanvasView::rotateAnimated(double radians) {
  // The transform takes the final angle at once, so hit tests and drags already use it; only
  // painting lags behind. A quarter turn starts with about -1.571 radians remaining, which cancels
  // the new turn, and runs to 0.
  transform_.rotate(radians);
  if (rotation_) {
    // A turn that is still running is cut short: its leftover angle is replaced by the new one.
    rotation_->stop();
    delete rotation_;
  }
  rotation_ = new QVariantAnimation(this);
  rotation_->setDuration(kRotationMilliseconds);
  rotation_->setStartValue(-radians);
  rotation_->setEndValue(0.0);
  connect(rotation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
    rotation_remaining_ = value.toDouble();
    update();
  });
  connect(rotation_, &QVariantAnimation::finished, this, [this] {
    rotation_remaining_ = 0;
    update();
  });
  rotation_remaining_ = -radians;
  rotation_->start();
}

QPointF CanvasView::toContent(const QPointF& qt_point) const {
  // In a view 600 high, Qt's y 100 becomes 500.
  return {qt_point.x(), height() - qt_point.y()};
}

bool CanvasView::hitTest(const QPointF& content_point) const {
  const bool hit = transform_.hits(frame_, content_point);
  if (hit) {
    platform::logLine("clicked");
  }
  return hit;
}

void CanvasView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QImage shown = currentImage();
  if (frame_.isEmpty()) {
    painter.fillRect(rect(), kWindowColour);
  } else if (transform_.matrix().isIdentity() && rotation_remaining_ == 0) {
    paintUpright(painter, shown);
  } else {
    paintTransformed(painter, shown);
  }
}

void CanvasView::paintUpright(QPainter& painter, const QImage& shown) {
  // Neither zoomed, turned nor panned: the frame on whole pixels. A picture decoded at its shown
  // size, give or take the pixel the frame's rounding adds, is copied, not resampled; and every
  // pixel is painted once, the window's and the layer's colours only where the picture is not.
  // The layer shows only behind a picture that can show it: beside an opaque one that is a
  // pixel short of the frame, a line of the layer's white would look like a border.
  const QRect target = toQt(frame_).toRect();
  QRect drawn = target;
  QRect source = shown.rect();
  bool copied = false;
  if (!shown.isNull()) {
    const QSize own = shown.deviceIndependentSize().toSize();
    copied = std::abs(own.width() - target.width()) <= 1 &&
             std::abs(own.height() - target.height()) <= 1;
    if (copied) {
      drawn.setSize(own.boundedTo(target.size()));
      source = QRect(QPoint(), drawn.size() * shown.devicePixelRatio());
    }
  }
  const bool covered = !shown.isNull() && !shown.hasAlphaChannel();
  painter.setClipRegion(QRegion(rect()).subtracted(covered ? drawn : target));
  painter.fillRect(rect(), kWindowColour);
  if (!covered) {
    painter.setClipRect(target);
    painter.fillRect(target, background_);
  }
  painter.setClipping(false);
  if (!shown.isNull()) {
    painter.setRenderHint(QPainter::SmoothPixmapTransform, !copied);
    painter.drawImage(drawn, shown, source);
  }
}

void CanvasView::paintTransformed(QPainter& painter, const QImage& shown) {
  painter.fillRect(rect(), kWindowColour);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.setRenderHint(QPainter::Antialiasing);
  // The layer's matrix is in y-up coordinates about the frame's centre: flip it for Qt's.
  QTransform turning;
  turning.rotateRadians(rotation_remaining_);
  const QTransform flip(1, 0, 0, -1, 0, 0);
  const QPointF centre(frame_.center().x(), height() - frame_.center().y());
  painter.setTransform(flip * turning * transform_.matrix() * flip *
                       QTransform::fromTranslate(centre.x(), centre.y()));
  const QRectF target(-frame_.width() / 2, -frame_.height() / 2, frame_.width(), frame_.height());
  painter.fillRect(target, background_);
  if (!shown.isNull()) {
    painter.drawImage(target, shown);
  }
}

QRectF CanvasView::toQt(const QRectF& frame) const {
  return {frame.x(), height() - frame.y() - frame.height(), frame.width(), frame.height()};
}

void CanvasView::mousePressEvent(QMouseEvent* event) {
  const QPointF point = toContent(event->position());
  if (!hitTest(point)) {
    dragging_image_ = false;
    event->ignore();  // the press belongs to the views behind, finally to the window
    return;
  }
  dragging_image_ = true;
  // Drag steps are measured from here; pan moves it on after each applied step.
  lastPoint = point;
  event->accept();
}

void CanvasView::mouseMoveEvent(QMouseEvent* event) {
  if (!(event->buttons() & Qt::LeftButton)) {
    event->ignore();
    return;
  }
  if (!dragging_image_) {
    event->ignore();
    return;
  }
  pan(event);
}

void CanvasView::pan(QMouseEvent* event) {
  if (!parentWidget()) {
    return;
  }
  const QPointF p = toContent(event->position());
  const double s = transform_.scaleX();
  // The translation is later multiplied by the scale, so dividing first keeps the image under the
  // pointer: 10 pixels at scale 2 become 5 units.
  double dx = (p.x() - lastPoint.x()) / s;
  double dy = (p.y() - lastPoint.y()) / s;
  const QRectF layer = layerFrame();
  const double Wv = width(), Hv = height();
  // Movement is allowed only toward a hidden part. In a view 800 wide, a layer from -100 to 700
  // can go right, but a step to the left is zeroed.
  if (!((dx < 0 && layer.x() + layer.width() > Wv) || (dx > 0 && layer.x() < 0))) {
    dx = 0;
  }
  if (!((dy < 0 && layer.y() + layer.height() > Hv) || (dy > 0 && layer.y() < 0))) {
    dy = 0;
  }
  // With nothing hidden in the drag's direction, the gesture moves the window instead.
  if (dx == 0 && dy == 0) {
    if (window_drag_) {
      window_drag_(event);
    }
    return;
  }
  // Outside the canvas lastPoint is left alone, so the distance counts once the pointer returns.
  if (!rect().contains(event->position().toPoint())) {
    return;
  }
  const QPointF step = transform_.panStep(dx, dy, layer.width(), layer.height());
  transform_.translate(step.x(), step.y());
  lastPoint = p;
  update();
}

void CanvasView::keyPressEvent(QKeyEvent* event) {
  if (const char* name = notificationForKey(*event)) {
    postKeyNotification(name);
    event->accept();
    return;
  }
  // The base class ignores unhandled keys, which lets the parent see them.
  QWidget::keyPressEvent(event);
}

void CanvasView::contextMenuEvent(QContextMenuEvent* event) {
  // The menu opens only over the image itself; elsewhere the ignored event passes to the parent.
  if (context_menu_ && hitTest(toContent(event->pos()))) {
    context_menu_(event->globalPos());
    event->accept();
    return;
  }
  event->ignore();
}

}  // namespace lumora
