/*
 * Paints a menu row according to its pointer state. A separator is one grey fill and nothing more;
 * other items get a background first and then drawContent, which is empty here and lets subclasses
 * draw on top.
 */
#include "trellis/ui/widgets/custom_menu_item.h"

#include "platform/ui/canvas.h"
#include "trellis/ui/widgets/control_colors.h"

namespace trellis {

CustomMenuItem::CustomMenuItem(const QString& title, QWidget* parent)
    : PushButton(QRectF(), parent) {
  setTitle(title);
}

CustomMenuItem::CustomMenuItem(Separator, QWidget* parent)
    : PushButton(QRectF(), parent), separatorItem_(true) {}

void CustomMenuItem::setTitleFontSize(double size) {
  titleFontSize_ = size;
  update();
}

void CustomMenuItem::setItemHidden(bool hidden) {
  // Kept apart from the widget's visibility, which is also false whenever the menu's window is
  // hidden.
  hidden_ = hidden;
  setVisible(!hidden);
}

QAccessible::Role CustomMenuItem::accessibleRole() const {
  return separatorItem_ ? QAccessible::Separator : QAccessible::MenuItem;
}

void CustomMenuItem::drawContent(ui::Canvas&) {}

QColor CustomMenuItem::contentColor() const {
  // Uses the same hot test as paintEvent, so white content goes with the gradient and grey with
  // the white background.
  return PointerState::isHotState(mouseState()) ? QColor(Qt::white) : colors::kTitleGrey;
}

void CustomMenuItem::paintEvent(QPaintEvent*) {
  ui::Canvas canvas(this);
  if (separatorItem_) {
    canvas.fillRect(bounds(), colors::kSeparatorGrey);
    return;
  }
  if (PointerState::isHotState(mouseState())) {
    colors::fillHotGradient(canvas, bounds(), 0);
  } else {
    canvas.fillRect(bounds(), Qt::white);
  }
  drawContent(canvas);
}

}  // namespace trellis
