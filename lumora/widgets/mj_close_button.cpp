/*
 * Swaps a label's picture as pointer events arrive and runs the stored action on the press itself,
 * without waiting for the release. The private show(name) hides QWidget::show() within this class.
 */
#include "lumora/widgets/mj_close_button.h"

#include <QPixmap>

#include "lumora/host/lumora_resources.h"

namespace lumora {

MJCloseButton::MJCloseButton(QWidget* parent) : QLabel(parent) {
  setAlignment(Qt::AlignCenter);
  show("common_close_big_btn_normal.png");
}

void MJCloseButton::show(const char* name) {
  const QImage image = getImage(name);
  // An image that fails to load leaves the previous picture in place.
  if (!image.isNull()) {
    setPixmap(QPixmap::fromImage(image));
  }
}

void MJCloseButton::enterEvent(QEnterEvent* event) {
  QLabel::enterEvent(event);
  show("common_close_big_btn_hover.png");
}

void MJCloseButton::leaveEvent(QEvent* event) {
  QLabel::leaveEvent(event);
  show("common_close_big_btn_normal.png");
}

void MJCloseButton::mousePressEvent(QMouseEvent*) {
  show("common_close_big_btn_pressed.png");
  if (action_) {
    action_();
  }
}

}  // namespace lumora
