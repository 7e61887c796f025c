/*
 * Lays out one line with QTextLayout and uses that layout for painting, hit tests and caret
 * places. The constructor elides the text if asked, counts the characters that survive and sets
 * origin_ from the alignment. Queries work relative to origin_ and translate between drawn and
 * original positions, which differ once an ellipsis replaces the end.
 */
#include "platform/ui/text_line.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLine>
#include <QTextOption>

#include <algorithm>

namespace ui {

namespace {

QString shownText(const QString& text, const QFont& font, double width, bool elide) {
  return elide ? QFontMetricsF(font).elidedText(text, Qt::ElideRight, width) : text;
}

}  // namespace

TextLine::TextLine(const QString& text,
                   const QFont& font,
                   const QRectF& rect,
                   Qt::Alignment horizontal,
                   bool elide)
    : text_length_(static_cast<int>(text.size())),
      layout_(shownText(text, font, rect.width(), elide), font) {
  const QString& shown = layout_.text();
  // Qt elides with U+2026, or with three dots in a font that has no such character.
  const int ellipsis = shown.endsWith(QChar(0x2026)) ? 1 : 3;
  // A 36-character text shown as nine letters and U+2026 has a shown size of 10, so 9 are kept.
  // The maximum holds the count at 0 when the shown text is shorter than the ellipsis.
  kept_length_ =
      shown == text ? text_length_ : std::max(0, static_cast<int>(shown.size()) - ellipsis);
  QTextOption option;
  // With wrapping, wide text would break at the rectangle's width and the rest would be lost,
  // since a single line is created.
  option.setWrapMode(QTextOption::NoWrap);
  layout_.setTextOption(option);
  layout_.beginLayout();
  QTextLine line = layout_.createLine();
  if (line.isValid()) {
    line.setLineWidth(rect.width());
  }
  layout_.endLayout();
  const double width = line.isValid() ? line.naturalTextWidth() : 0;
  // For a rectangle from 0 to 300 and text 100 wide, x is 0 on the left, 100 centred and 200 on
  // the right.
  double x = rect.left();
  if (horizontal & Qt::AlignHCenter) {
    x += (rect.width() - width) / 2;
  } else if (horizontal & Qt::AlignRight) {
    x = rect.right() - width;
  }
  origin_ = QPointF(x, rect.top());
}

// With 9 of 36 characters kept, position 9 stays 9, while 10 to 36 all give 10, the end of the
// drawn text after the ellipsis.
int TextLine::shownPosition(int text_position) const {
  return text_position <= kept_length_ ? text_position : layout_.text().size();
}

// The way back: drawn position 10 in that example means 36, the end of the whole text.
int TextLine::textPosition(int shown_position) const {
  return shown_position <= kept_length_ ? shown_position : text_length_;
}

int TextLine::positionAt(double x) const {
  const QTextLine line = layout_.lineAt(0);
  if (!line.isValid()) {
    return 0;
  }
  return textPosition(line.xToCursor(x - origin_.x(), QTextLine::CursorBetweenCharacters));
}

int TextLine::characterAt(double x) const {
  const QTextLine line = layout_.lineAt(0);
  if (!line.isValid()) {
    return 0;
  }
  return textPosition(line.xToCursor(x - origin_.x(), QTextLine::CursorOnCharacter));
}

double TextLine::xOf(int position) const {
  const QTextLine line = layout_.lineAt(0);
  return origin_.x() + (line.isValid() ? line.cursorToX(shownPosition(position)) : 0);
}

void TextLine::draw(QPainter& painter,
                    const QColor& color,
                    int selection_start,
                    int selection_end,
                    const QColor& selection,
                    const QColor& selected_text) const {
  QList<QTextLayout::FormatRange> ranges;
  // Clamping accepts a selection that reaches outside the text. One that lies wholly in the hidden
  // part collapses to an empty range and draws no highlight; one that runs into it also covers the
  // ellipsis.
  const int from = shownPosition(std::clamp(selection_start, 0, text_length_));
  const int to = shownPosition(std::clamp(selection_end, 0, text_length_));
  if (from < to) {
    QTextLayout::FormatRange range;
    range.start = from;
    range.length = to - from;
    range.format.setBackground(selection);
    range.format.setForeground(selected_text);
    ranges.append(range);
  }
  painter.save();
  painter.setPen(color);
  layout_.draw(&painter, origin_, ranges);
  painter.restore();
}

}  // namespace ui
