#include "trellis/ui/widgets/static_text_field.h"

#include "platform/ui/canvas.h"
#include "platform/ui/system_font.h"
#include "trellis/ui/widgets/accessible_control_adaptor.h"

namespace trellis {

StaticTextField::StaticTextField(const QRectF& frame, QWidget* parent)
    : ui::View(frame, parent), font_(ui::systemFont(13)) {
  AccessibleControlAdaptor::install();
}

void StaticTextField::setText(const QString& text) {
  text_.text = text;
  update();
}

void StaticTextField::setAttributedText(const AttributedText& text) {
  text_ = text;
  update();
}

void StaticTextField::setFont(const QFont& font) {
  font_ = font;
  update();
}

void StaticTextField::setTextColor(const QColor& color) {
  text_.color = color;
  update();
}

void StaticTextField::setAlignment(TextAlignment alignment) {
  text_.alignment = alignment;
  update();
}

void StaticTextField::setTruncatesTail(bool truncates) {
  truncates_tail_ = truncates;
  update();
}

QAccessible::Role StaticTextField::accessibleRole() const {
  return QAccessible::StaticText;
}

QString StaticTextField::accessibleTitle() const {
  return text_.text;
}

void StaticTextField::paintEvent(QPaintEvent*) {
  if (text_.text.isEmpty()) {
    return;
  }
  ui::Canvas canvas(this);
  QFont font = font_;
  font.setUnderline(text_.underline);
  const Qt::Alignment horizontal = toQtAlignment(text_.alignment) & Qt::AlignHorizontal_Mask;
  canvas.drawText(text_.text, bounds().adjusted(kSideMargin, 0, -kSideMargin, 0), font, text_.color,
                  horizontal | Qt::AlignTop, truncates_tail_);
}

}  // namespace trellis
