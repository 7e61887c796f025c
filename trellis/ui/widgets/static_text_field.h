#pragma once

#include <QFont>

#include "platform/ui/view.h"
#include "trellis/ui/widgets/accessible_control.h"
#include "trellis/ui/widgets/attributed_text.h"

namespace trellis {

// A one-line text that cannot be edited, drawn from the top of its frame with the platform's
// 2-point side margins: the text field the labels build on. It starts with the system font of
// 13 points in black, left-aligned.
class StaticTextField : public ui::View, public AccessibleControl {
  Q_OBJECT

 public:
  explicit StaticTextField(const QRectF& frame, QWidget* parent = nullptr);

  const QString& text() const { return text_.text; }
  void setText(const QString& text);
  // Replaces text, colour, alignment and underline at once.
  void setAttributedText(const AttributedText& text);
  const AttributedText& attributedText() const { return text_; }

  const QFont& font() const { return font_; }
  void setFont(const QFont& font);
  QColor textColor() const { return text_.color; }
  void setTextColor(const QColor& color);
  TextAlignment alignment() const { return text_.alignment; }
  void setAlignment(TextAlignment alignment);
  // Text wider than the field is cut at the end with an ellipsis instead of clipped.
  void setTruncatesTail(bool truncates);

  // AccessibleControl:
  QAccessible::Role accessibleRole() const override;
  QString accessibleTitle() const override;

 protected:
  // QWidget:
  void paintEvent(QPaintEvent* event) override;

 private:
  static constexpr double kSideMargin = 2.0;

  AttributedText text_;
  QFont font_;
  bool truncates_tail_ = false;
};

}  // namespace trellis
