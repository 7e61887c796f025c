/*
 * Passes pointer entry and exit on to the delegate's callbacks once the base class has handled the
 * event, skipping a callback that is not set.
 */
#include "lumora/widgets/side_view.h"

namespace lumora {

SideView::SideView(QWidget* parent) : QWidget(parent) {
  setMouseTracking(true);
}

void SideView::enterEvent(QEnterEvent* event) {
  QWidget::enterEvent(event);
  if (delegate_.mouseEnteredSideView) {
    delegate_.mouseEnteredSideView(this);
  }
}

void SideView::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  if (delegate_.mouseExitedSideView) {
    delegate_.mouseExitedSideView(this);
  }
}

}  // namespace lumora
