/*
 * Paints the progress ring from two stored values, a type and a share. The setters only store
 * their value and ask for a repaint, and paintEvent works out colours and geometry afresh, so they
 * may be called in either order. The layers go down as disc, ring and arc, and the arc covers the
 * ring because both share one radius.
 */
#include "trellis/dialogs/transfer/transfer_progress_view.h"

#include <QPainterPath>

#include "platform/ui/canvas.h"

namespace trellis {
namespace {

struct RingColors {
  QColor disc;
  QColor ring;
  QColor arc;
};

// Every value but 2 gets the blue set, including the initial 0.
RingColors colorsOf(int32_t type) {
  if (type == 2) {
    return {QColor(234, 250, 240), QColor(234, 250, 240), QColor(49, 204, 111)};
  }
  return {QColor(231, 246, 255), QColor(241, 246, 254), QColor(23, 162, 255)};
}

}  // namespace

void TransferProgressView::setType(int32_t type) {
  type_ = type;
  update();
}

void TransferProgressView::setProcess(double process) {
  process_ = process;
  update();
}

void TransferProgressView::paintEvent(QPaintEvent*) {
  if (process_ == 0) {
    return;
  }
  ui::Canvas canvas(this);
  QPainter& painter = canvas.painter();
  painter.setRenderHint(QPainter::Antialiasing);
  const RingColors colors = colorsOf(type_);
  const double w = width();
  const QPointF centre = canvas.toQt(QPointF(w / 2, height() / 2));
  // In a view 48 wide the disc radius is 20 and the ring radius 23. The pen, 2 wide and centred on
  // 23, then reaches exactly 24, the view's edge, so the stroke is not clipped.
  const double disc = w / 2 - 4;
  const double ring = w / 2 - 1;

  painter.setPen(Qt::NoPen);
  painter.setBrush(colors.disc);
  painter.drawEllipse(centre, disc, disc);

  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(colors.ring, 2));
  painter.drawEllipse(centre, ring, ring);

  // Qt's angles turn counter-clockwise from three o'clock on the screen, as the system's do
  // with y up: from the top (90°) clockwise is a negative span.
  const QRectF circle(centre.x() - ring, centre.y() - ring, 2 * ring, 2 * ring);
  QPainterPath arc;
  arc.arcMoveTo(circle, 90);
  // A share of 0.25 gives a span of -90°, which ends the arc at three o'clock.
  arc.arcTo(circle, 90, -360.0 * process_);
  painter.setPen(QPen(colors.arc, 2));
  painter.drawPath(arc);
}

}  // namespace trellis
