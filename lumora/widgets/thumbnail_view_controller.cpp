/*
 * Paints one fixed-size item in layers, dark backing, fitted image, then ring or mask, and reports
 * left presses through an optional callback. Selection is only displayed here: a click does not
 * change it, the owner does through setSelected.
 */
#include "lumora/widgets/thumbnail_view_controller.h"

#include <QMouseEvent>
#include <QPainter>

namespace lumora {
namespace {

constexpr double kPadding = 4.0;
constexpr double kRingWidth = 2.0;

}  // namespace

ThumbnailViewController::ThumbnailViewController(QWidget* parent) : QWidget(parent) {
  setFixedSize(kItemSize, kItemSize);
}

void ThumbnailViewController::setImage(const QImage& image) {
  image_ = image;
  update();
}

void ThumbnailViewController::setSelected(bool selected) {
  if (selected != selected_) {
    selected_ = selected;
    update();
  }
}

QRectF ThumbnailViewController::imageFrame() const {
  // A 72-pixel item leaves a 64 x 64 frame at (4, 4).
  return QRectF(kPadding, kPadding, width() - 2 * kPadding, height() - 2 * kPadding);
}

void ThumbnailViewController::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  const QRectF frame = imageFrame();
  painter.fillRect(frame, QColor(20, 20, 20));
  if (!image_.isNull()) {
    QSizeF size = image_.size();
    // A 200 x 100 image becomes 64 x 32 and is drawn at (4, 20); the backing shows above and below
    // it.
    size.scale(frame.size(), Qt::KeepAspectRatio);
    painter.drawImage(QRectF(frame.center() - QPointF(size.width() / 2, size.height() / 2), size),
                      image_);
  }
  if (selected_) {
    // The highlight ring: a white border and no fill.
    painter.setPen(QPen(Qt::white, kRingWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(
        frame.adjusted(kRingWidth / 2, kRingWidth / 2, -kRingWidth / 2, -kRingWidth / 2));
  } else {
    // The mask: black at half opacity, no border.
    painter.fillRect(frame, QColor(0, 0, 0, 128));
  }
}

void ThumbnailViewController::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && on_click_) {
    on_click_();
  }
}

}  // namespace lumora
