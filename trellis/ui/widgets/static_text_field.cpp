/*
 * Draws one line of text and, when selectable, turns pointer and key input into a selection.
 * Drawing and hit testing both build their layout through textLine(), so a click lands on the
 * character painted there. Input changes the selection through changeSelection(), which repaints,
 * and finished selections go on to offerPrimarySelection(). Events the field has no use for are
 * passed to the base class.
 */
#include "trellis/ui/widgets/static_text_field.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "platform/ui/system_font.h"
#include "platform/ui/text_line.h"
#include "trellis/ui/widgets/accessible_control_adaptor.h"

namespace trellis {

StaticTextField::StaticTextField(const QRectF& frame, QWidget* parent)
    : ui::View(frame, parent), font_(ui::systemFont(13)) {
  AccessibleControlAdaptor::install();
}

// Colour, alignment and underline stay. The selection is a range of positions, so it has to go:
// 6..11 taken from "hello world" would mark unrelated characters in a new text.
void StaticTextField::setText(const QString& text) {
  text_.text = text;
  selection_.clear();
  update();
}

void StaticTextField::setAttributedText(const AttributedText& text) {
  text_ = text;
  selection_.clear();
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

void StaticTextField::setSelectable(bool selectable) {
  selectable_ = selectable;
  setFocusPolicy(selectable ? Qt::ClickFocus : Qt::NoFocus);
  if (selectable) {
    setCursor(Qt::IBeamCursor);
  } else {
    unsetCursor();
    // paintEvent() draws the selection without asking selectable_, so a leftover one would stay
    // highlighted.
    selection_.clear();
  }
  update();
}

// For "hello world", (6, 5) selects "world". The primary selection isn't touched, unlike after a
// selection made by the user.
void StaticTextField::setSelection(int start, int length) {
  changeSelection([&](TextSelection& selection) {
    selection.begin(start);
    selection.extendTo(start + length);
  });
}

QAccessible::Role StaticTextField::accessibleRole() const {
  return QAccessible::StaticText;
}

QString StaticTextField::accessibleTitle() const {
  return text_.text;
}

// The underline belongs to the attributed text and is merged in here, so font() keeps returning
// the font as it was set.
QFont StaticTextField::drawnFont() const {
  QFont font = font_;
  font.setUnderline(text_.underline);
  return font;
}

// Built anew for each use: fields are short, and the layout then never lags behind the text,
// font, size or alignment.
ui::TextLine StaticTextField::textLine() const {
  // A field 300 wide lays its text out between x = 2 and 298. The mask drops any vertical
  // alignment flags.
  return ui::TextLine(text_.text, drawnFont(),
                      toQt(bounds().adjusted(kSideMargin, 0, -kSideMargin, 0)),
                      toQtAlignment(text_.alignment) & Qt::AlignHorizontal_Mask, truncates_tail_);
}

void StaticTextField::paintEvent(QPaintEvent*) {
  if (text_.text.isEmpty()) {
    return;
  }
  QPainter painter(this);
  textLine().draw(painter, text_.color, selection_.start(), selection_.end(),
                  palette().color(QPalette::Highlight), palette().color(QPalette::HighlightedText));
}

void StaticTextField::changeSelection(const std::function<void(TextSelection&)>& change) {
  change(selection_);
  update();
}

void StaticTextField::mousePressEvent(QMouseEvent* event) {
  if (!selectable_ || event->button() != Qt::LeftButton) {
    ui::View::mousePressEvent(event);
    return;
  }
  // The copy and select-all keys arrive only while the field has focus, and losing it later clears
  // the selection.
  setFocus(Qt::MouseFocusReason);
  const int position = textLine().positionAt(event->position().x());
  changeSelection([&](TextSelection& selection) {
    if (event->modifiers() & Qt::ShiftModifier) {
      // Keeps the anchor of the earlier click: a click at 2 and a shift-click at 7 select 2..7.
      selection.extendTo(position);
    } else {
      selection.begin(position);
    }
  });
}

void StaticTextField::mouseMoveEvent(QMouseEvent* event) {
  // buttons() is the set held down during the move; button() is always NoButton for move events.
  if (!selectable_ || !(event->buttons() & Qt::LeftButton)) {
    ui::View::mouseMoveEvent(event);
    return;
  }
  const int position = textLine().positionAt(event->position().x());
  changeSelection([&](TextSelection& selection) { selection.extendTo(position); });
}

void StaticTextField::mouseReleaseEvent(QMouseEvent* event) {
  if (!selectable_ || event->button() != Qt::LeftButton) {
    ui::View::mouseReleaseEvent(event);
    return;
  }
  // Pressing and moving have already set the range, so the release just publishes it.
  offerPrimarySelection();
}

void StaticTextField::mouseDoubleClickEvent(QMouseEvent* event) {
  if (!selectable_ || event->button() != Qt::LeftButton) {
    ui::View::mouseDoubleClickEvent(event);
    return;
  }
  // The word of the character clicked, not of the gap nearest to it.
  const int position = textLine().characterAt(event->position().x());
  changeSelection([&](TextSelection& selection) { selection.selectWord(text_.text, position); });
  offerPrimarySelection();
}

void StaticTextField::keyPressEvent(QKeyEvent* event) {
  if (selectable_ && event->matches(QKeySequence::Copy)) {
    // With nothing selected the key is still consumed, but the clipboard keeps its old content.
    if (!selection_.isEmpty()) {
      QGuiApplication::clipboard()->setText(selectedText());
    }
    return;
  }
  if (selectable_ && event->matches(QKeySequence::SelectAll)) {
    changeSelection([&](TextSelection& selection) { selection.selectAll(text_.text); });
    offerPrimarySelection();
    return;
  }
  // Everything else (Escape above all) is the window's.
  ui::View::keyPressEvent(event);
}

void StaticTextField::focusOutEvent(QFocusEvent* event) {
  // Clears the highlight, not what was already copied; the check spares a repaint when nothing was
  // selected.
  if (!selection_.isEmpty()) {
    changeSelection([](TextSelection& selection) { selection.clear(); });
  }
  ui::View::focusOutEvent(event);
}

void StaticTextField::offerPrimarySelection() const {
  QClipboard* clipboard = QGuiApplication::clipboard();
  // An empty selection, such as after a plain click, leaves the primary selection as it was.
  // Platforms without one report no support.
  if (!selection_.isEmpty() && clipboard->supportsSelection()) {
    clipboard->setText(selectedText(), QClipboard::Selection);
  }
}

}  // namespace trellis
