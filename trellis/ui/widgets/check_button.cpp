/*
 * Draws a check box with a title on top of PushButton and keeps the checked flag. PushButton
 * supplies the title, the border flag and the pointer state, and runs clickCompleted() after the
 * action of a click. The setters store a value and request a redraw; paintEvent() then reads the
 * fields afresh.
 */
#include "trellis/ui/widgets/check_button.h"

#include "platform/ui/canvas.h"
#include "platform/ui/system_font.h"
#include "trellis/base/resources.h"
#include "trellis/ui/widgets/control_colors.h"

namespace trellis {

CheckButton::CheckButton(const QRectF& frame, QWidget* parent) : PushButton(frame, parent) {}

void CheckButton::setIsChecked(bool checked) {
  isChecked_ = checked;
  update();
}

void CheckButton::setEnableState(bool enabled) {
  setEnabled(enabled);
  update();
}

void CheckButton::setNormalTitleColor(const QColor& color) {
  normalTitleColor_ = color;
  update();
}

void CheckButton::setHoverTitleColor(const QColor& color) {
  hoverTitleColor_ = color;
  update();
}

void CheckButton::setPressTitleColor(const QColor& color) {
  pressTitleColor_ = color;
  update();
}

void CheckButton::setDisableTitleColor(const QColor& color) {
  disableTitleColor_ = color;
  update();
}

void CheckButton::setFontSize(double size) {
  fontSize_ = size;
  update();
}

void CheckButton::setRadius(double radius) {
  radius_ = radius;
  update();
}

QAccessible::Role CheckButton::accessibleRole() const {
  return QAccessible::CheckBox;
}

void CheckButton::clickCompleted() {
  // The action has run by now and its receiver may have disabled the button; the check then stays
  // as it is.
  if (isEnabled()) {
    setIsChecked(!isChecked_);
  }
}

QColor CheckButton::titleColor() const {
  // Tested before the pointer state, which can still be hover or pressed on a disabled button.
  if (!isEnabled()) {
    return disableTitleColor_;
  }
  switch (mouseState()) {
    case PointerState::kHover:
      return hoverTitleColor_;
    case PointerState::kPressed:
      return pressTitleColor_;
    default:
      return normalTitleColor_;
  }
}

void CheckButton::paintEvent(QPaintEvent*) {
  ui::Canvas canvas(this);
  if (isBordered()) {
    // On the very edge, the outer half of the stroke would be clipped; the inset of 0.5 draws it
    // further in.
    canvas.strokeRoundedRect(bounds().adjusted(0.5, 0.5, -0.5, -0.5), radius_,
                             colors::kImageBorderGrey);
  }
  const QImage box = getImage(isChecked_ ? "checkbox_checked.png" : "checkbox.png");
  const QSizeF box_size = ui::Canvas::imageSize(box);
  if (!box.isNull()) {
    canvas.drawImage(box, QPointF(kImageX, (height() - box_size.height()) / 2));
  }
  if (!title().isEmpty()) {
    // With a box image 14 wide the title starts at 15 + 14 + 15 = 44. On a button narrower than
    // that, the text width is held at 0 instead of turning negative.
    const double x = kImageX + box_size.width() + kTitleGap;
    canvas.drawText(title(), QRectF(x, 0, std::max(0.0, width() - x), height()),
                    ui::systemFont(fontSize_), titleColor(), Qt::AlignLeft | Qt::AlignVCenter);
  }
}

}  // namespace trellis
