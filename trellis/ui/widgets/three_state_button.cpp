/*
 * Draws a button whose colours depend on its style, pointer state and enabling. A style fills the
 * colour fields, the setters replace single ones, and each change requests a repaint. Painting
 * then picks one background and one title colour from those fields, with the disabled look taking
 * precedence.
 */
#include "trellis/ui/widgets/three_state_button.h"

#include "platform/ui/canvas.h"
#include "platform/ui/system_font.h"
#include "trellis/ui/widgets/control_colors.h"

namespace trellis {

ThreeStateButton::ThreeStateButton(const QRectF& frame, QWidget* parent)
    : PushButton(frame, parent) {
  // The colour fields have no initial values of their own, so the default style fills them here.
  setStyle(kWhite);
}

// Choosing a style overwrites colours set one by one before, so custom colours have to be set
// after it.
void ThreeStateButton::setStyle(int style) {
  switch (style) {
    case kWhite:
      normalBgColor_ = Qt::white;
      hoverBgColor_ = pressBgColor_ = colors::kDisabledFill;
      normalTitleColor_ = hoverTitleColor_ = pressTitleColor_ = colors::kTitleGrey;
      break;
    case kBlue:
      normalBgColor_ = colors::kHotLeft;
      hoverBgColor_ = pressBgColor_ = colors::kHotRight;
      normalTitleColor_ = hoverTitleColor_ = pressTitleColor_ = Qt::white;
      break;
    default:
      // Returning here leaves `style_` in step with the colours still in use.
      return;
  }
  style_ = style;
  update();
}

void ThreeStateButton::setTitleFontSize(double size) {
  titleFontSize_ = size;
  update();
}

void ThreeStateButton::setRadius(double radius) {
  radius_ = radius;
  update();
}

void ThreeStateButton::setNormalTitleColor(const QColor& color) {
  normalTitleColor_ = color;
  update();
}

void ThreeStateButton::setHoverTitleColor(const QColor& color) {
  hoverTitleColor_ = color;
  update();
}

void ThreeStateButton::setPressTitleColor(const QColor& color) {
  pressTitleColor_ = color;
  update();
}

void ThreeStateButton::setNormalBgColor(const QColor& color) {
  normalBgColor_ = color;
  update();
}

void ThreeStateButton::setHoverBgColor(const QColor& color) {
  hoverBgColor_ = color;
  update();
}

void ThreeStateButton::setPressBgColor(const QColor& color) {
  pressBgColor_ = color;
  update();
}

QColor ThreeStateButton::backgroundColor() const {
  if (!isEnabled()) {
    return colors::kDisabledFill;
  }
  switch (mouseState()) {
    case PointerState::kHover:
      return hoverBgColor_;
    case PointerState::kPressed:
      return pressBgColor_;
    // A state number outside the known ones also lands here and looks normal.
    default:
      return normalBgColor_;
  }
}

QColor ThreeStateButton::titleColor() const {
  if (!isEnabled()) {
    return colors::disabledText();
  }
  // Hover and pressed share the pressed colour; both styles give them the same one.
  return PointerState::isHotState(mouseState()) ? pressTitleColor_ : normalTitleColor_;
}

void ThreeStateButton::paintEvent(QPaintEvent*) {
  ui::Canvas canvas(this);
  // The order matters: the border goes over the background's edge and the title over both. The
  // fill is inset by 1, so without a border the outermost pixels stay unpainted.
  canvas.fillRoundedRect(bounds().adjusted(1, 1, -1, -1), radius_, backgroundColor());
  if (isBordered()) {
    canvas.strokeRoundedRect(bounds().adjusted(0.5, 0.5, -0.5, -0.5), radius_, colors::kBorderGrey);
  }
  if (!title().isEmpty()) {
    canvas.drawText(title(), bounds(), ui::systemFont(titleFontSize_), titleColor(),
                    Qt::AlignCenter);
  }
}

}  // namespace trellis
