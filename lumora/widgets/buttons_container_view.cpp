/*
 * Paints nothing until drawBackground() sets a lasting flag, then fills the whole bar on each
 * repaint.
 */
#include "lumora/widgets/buttons_container_view.h"

#include <QPainter>

namespace lumora {

ButtonsContainerView::ButtonsContainerView(QWidget* parent) : QWidget(parent) {
  setMouseTracking(true);
}

void ButtonsContainerView::drawBackground() {
  has_background_ = true;
  update();
}

void ButtonsContainerView::paintEvent(QPaintEvent*) {
  if (!has_background_) {
    return;
  }
  QPainter painter(this);
  // Alpha 153 of 255 is 0.6.
  painter.fillRect(rect(), QColor(0, 0, 0, 153));
}

}  // namespace lumora
