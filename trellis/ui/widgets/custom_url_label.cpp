/*
 * Sets up a static text field as a link with blue text and a hand cursor, and turns a left press
 * into `clicked`.
 */
#include "trellis/ui/widgets/custom_url_label.h"

#include <QMouseEvent>

#include "trellis/ui/widgets/control_colors.h"

namespace trellis {

CustomUrlLabel::CustomUrlLabel(const QRectF& frame,
                               const QString& title,
                               bool underline,
                               TextAlignment alignment,
                               QWidget* parent)
    : StaticTextField(frame, parent) {
  setAttributedText({title, colors::kLinkBlue, alignment, underline});
  setCursor(Qt::PointingHandCursor);
}

QAccessible::Role CustomUrlLabel::accessibleRole() const {
  return QAccessible::Link;
}

void CustomUrlLabel::mousePressEvent(QMouseEvent* event) {
  // Other buttons keep the base class's handling. The left press is accepted so that Qt does not
  // pass it on to the parent widget.
  if (event->button() != Qt::LeftButton) {
    StaticTextField::mousePressEvent(event);
    return;
  }
  event->accept();
  emit clicked();
}

}  // namespace trellis
