/*
 * Paints a progress bar in layers: the track, then the gradient over the finished share, then the
 * caption. The setters only store a value and ask for a repaint, so several changes in a row can
 * end in one paint.
 */
#include "trellis/ui/widgets/custom_progress.h"

#include "platform/base/log.h"
#include "platform/ui/canvas.h"
#include "platform/ui/system_font.h"
#include "trellis/ui/widgets/accessible_control_adaptor.h"
#include "trellis/ui/widgets/control_colors.h"

namespace trellis {
namespace {

// The caption's dark grey.
const QColor kCaptionColor(85, 85, 85);

}  // namespace

CustomProgress::CustomProgress(const QRectF& frame, QWidget* parent) : ui::View(frame, parent) {
  AccessibleControlAdaptor::install();
}

void CustomProgress::setTitle(const QString& title) {
  title_ = title;
  update();
}

void CustomProgress::setPercent(double percent) {
  percent_ = percent;
  update();
}

void CustomProgress::setFontSize(double size) {
  fontSize_ = size;
  update();
}

void CustomProgress::setRadius(double radius) {
  radius_ = radius;
  update();
}

QAccessible::Role CustomProgress::accessibleRole() const {
  return QAccessible::ProgressBar;
}

QString CustomProgress::accessibleTitle() const {
  // Without a title the rounded percentage is the name, so 49.6 reads as "50%".
  return title_.isEmpty() ? QString("%1%").arg(percent_, 0, 'f', 0) : title_;
}

void CustomProgress::paintEvent(QPaintEvent*) {
  ui::Canvas canvas(this);
  canvas.fillRoundedRect(bounds(), radius_, colors::kTrackGrey);
  // The clip keeps the fill inside the track's rounded corners and cuts off whatever a percent
  // above 100 would draw past the right edge.
  canvas.clipToRoundedRect(bounds(), radius_);
  const double total = width();
  const double filled = total * percent_ / 100.0;
  // At zero or below there is neither a fill nor a log line.
  if (filled > 0) {
    platform::logf("[customProgress totalwidth = %f, width = %f, percent_ = %f", total, filled,
                   percent_);
    colors::fillHotGradient(canvas, QRectF(0, 0, filled, height()), radius_);
  }
  if (!title_.isEmpty()) {
    canvas.drawText(title_, bounds(), ui::systemFont(fontSize_), kCaptionColor, Qt::AlignCenter);
  }
}

}  // namespace trellis
