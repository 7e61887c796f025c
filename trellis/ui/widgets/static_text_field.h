#pragma once

#include <QFont>

#include <functional>

#include "platform/ui/text_line.h"
#include "platform/ui/view.h"
#include "trellis/ui/widgets/accessible_control.h"
#include "trellis/ui/widgets/attributed_text.h"
#include "trellis/ui/widgets/text_selection.h"

namespace trellis {

// A one-line text that cannot be edited, drawn from the top of its frame with the platform's
// 2-point side margins: the text field the labels build on. It starts with the system font of
// 13 points in black, left-aligned. A selectable field lets the user select its text with the
// pointer (a double click takes a word) and copy it: the keyboard's copy keys put it on the
// clipboard, and a finished selection also becomes the primary selection where the desktop has
// one.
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

  bool isSelectable() const { return selectable_; }
  void setSelectable(bool selectable);
  QString selectedText() const { return selection_.selectedText(text_.text); }
  // Selects `length` characters from `start`, as the user could have.
  void setSelection(int start, int length);

  // AccessibleControl:
  QAccessible::Role accessibleRole() const override;
  QString accessibleTitle() const override;

 protected:
  // QWidget:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  static constexpr double kSideMargin = 2.0;

  QFont drawnFont() const;
  // The text laid out in the field as it is drawn.
  ui::TextLine textLine() const;
  void changeSelection(const std::function<void(TextSelection&)>& change);
  void offerPrimarySelection() const;

  AttributedText text_;
  QFont font_;
  bool truncates_tail_ = false;
  bool selectable_ = false;
  TextSelection selection_;
};

}  // namespace trellis
