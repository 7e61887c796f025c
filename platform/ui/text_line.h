#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>
#include <QTextLayout>

class QPainter;

namespace ui {

// One line of text laid out in a rectangle (Qt's top-left coordinates) exactly where
// QPainter::drawText puts a single top-aligned line, so that the same layout serves painting,
// a highlighted selection and hit tests. Positions are caret positions: 0 before the first
// character, length() after the last.
class TextLine {
 public:
  // `horizontal` is Qt::AlignLeft, Qt::AlignHCenter or Qt::AlignRight. With `elide`, text wider
  // than the rectangle is cut at the end with an ellipsis.
  TextLine(const QString& text,
           const QFont& font,
           const QRectF& rect,
           Qt::Alignment horizontal,
           bool elide);
  TextLine(const TextLine&) = delete;
  TextLine& operator=(const TextLine&) = delete;

  // The caret position of the text nearest to `x`; a point on the ellipsis counts as the end.
  int positionAt(double x) const;
  // The position of the character under `x` (the one it lies on, not the nearest gap).
  int characterAt(double x) const;
  // Where the caret of text position `position` stands.
  double xOf(int position) const;
  // Draws the line in `color`; the text positions [selection_start, selection_end) in
  // `selected_text` on `selection`.
  void draw(QPainter& painter,
            const QColor& color,
            int selection_start = 0,
            int selection_end = 0,
            const QColor& selection = {},
            const QColor& selected_text = {}) const;

 private:
  // Between positions of the text and of what is drawn (which may end in an ellipsis).
  int shownPosition(int text_position) const;
  int textPosition(int shown_position) const;

  int text_length_;
  int kept_length_;  // characters of the text drawn before the ellipsis, or all of them
  QTextLayout layout_;
  QPointF origin_;
};

}  // namespace ui
