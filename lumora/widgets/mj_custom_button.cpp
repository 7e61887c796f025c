/*
 * Keeps a pointer state that the mouse handlers write and paintEvent uses as an index into its
 * colour arrays; being disabled overrides it with 3. Painting goes in layers: background and
 * border, then image, then title. A press while enabled also flips the checked flag, which selects
 * the image, and runs the optional press handler, while the clicked signal still comes from the
 * base class on release.
 */
#include "lumora/widgets/mj_custom_button.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

#include "platform/ui/system_font.h"

namespace lumora {

MJCustomButton::MJCustomButton(QWidget* parent, int font_size)
    : QAbstractButton(parent), fontSize_(font_size) {
  setFocusPolicy(Qt::NoFocus);
}

void MJCustomButton::setTextColor(const QColor& colour) {
  textColorNormal_ = textColorHover_ = textColorPress_ = colour;
  update();
}

void MJCustomButton::setMouseState(int state) {
  // The value must stay within 0 to 2, since paintEvent indexes arrays with it unchecked.
  mouse_stype_ = state;
  update();
}

void MJCustomButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const int state = mouseState();
  const QRectF bounds = rect();
  // The gradient arrays have three entries, so the disabled state must take the other branch; the
  // text colours further down have a fourth entry for it.
  if (state < 3) {
    const QColor starts[] = {starColorNormal_, starColorHover_, starColorPress_};
    const QColor ends[] = {endColorNormal_, endColorHover_, endColorPress_};
    QLinearGradient gradient(bounds.topLeft(), bounds.topRight());  // angle 0
    gradient.setColorAt(0, starts[state]);
    gradient.setColorAt(1, ends[state]);
    QPainterPath path;
    path.addRoundedRect(bounds, btnCornerRadius_, btnCornerRadius_);
    painter.fillPath(path, gradient);
    if (borderWidth_ > 0) {
      painter.setPen(QPen(borderColor_, borderWidth_));
      painter.drawPath(path);
    }
  } else {
    QPainterPath path;
    path.addRoundedRect(bounds, 4, 4);
    painter.fillPath(path, gradientColorDisable_);
    painter.setPen(QPen(QColor(140, 140, 140), 0.3));
    painter.drawPath(path);
    painter.setPen(QPen(QColor(234, 234, 234), 0.1));
    painter.drawLine(bounds.topLeft(), bounds.topRight());
    painter.drawLine(bounds.bottomLeft(), bounds.bottomRight());
    painter.drawLine(bounds.topLeft(), bounds.bottomLeft());
    painter.drawLine(bounds.topRight(), bounds.bottomRight());
  }
  const QImage& image = is_check_ ? alternate_image_ : image_;
  const double image_width = image.isNull() ? 0 : image.deviceIndependentSize().width();
  if (!image.isNull()) {
    const QSizeF size = image.deviceIndependentSize();
    painter.drawImage(QPointF(space_ + 11, (height() - size.height()) / 2), image);
  }
  QFont font = ui::systemFont(fontSize_);
  painter.setFont(font);
  const QColor colours[] = {textColorNormal_, textColorHover_, textColorPress_, textColorDisable_};
  painter.setPen(colours[state]);
  const QFontMetricsF metrics(font);
  const double title_width = metrics.horizontalAdvance(text());
  // Without an image the title is centred. With one it moves right: width 100, space_ 2, image 16
  // and title 40 give (112 - 40) / 2 - 3 = 33 instead of 30.
  const double x =
      image.isNull()
          ? (width() - title_width) / 2
          : (std::floor(width() - 2 * space_ + image_width) - title_width) / 2 + leftOffSet_ - 3;
  // drawText places the baseline, not the top, hence the added ascent.
  const double y = (height() - metrics.height()) / 2 + metrics.ascent();
  painter.drawText(QPointF(x, y), text());
}

void MJCustomButton::enterEvent(QEnterEvent* event) {
  QAbstractButton::enterEvent(event);
  if (isEnabled()) {
    setMouseState(1);
  }
}

void MJCustomButton::leaveEvent(QEvent* event) {
  QAbstractButton::leaveEvent(event);
  if (isEnabled()) {
    setMouseState(0);
  }
}

void MJCustomButton::mousePressEvent(QMouseEvent* event) {
  if (!isEnabled()) {
    return;
  }
  QAbstractButton::mousePressEvent(event);
  setMouseState(2);
  is_check_ = !is_check_;
  if (on_press_) {
    on_press_();
  }
}

void MJCustomButton::mouseReleaseEvent(QMouseEvent* event) {
  if (!isEnabled()) {
    return;
  }
  // Base handling emits clicked, and the state is set after it, so a slot must not delete the
  // button directly. A release outside changes nothing here; leaveEvent restores state 0.
  const bool inside = rect().contains(event->position().toPoint());
  QAbstractButton::mouseReleaseEvent(event);
  if (inside) {
    setMouseState(1);
  }
}

}  // namespace lumora
