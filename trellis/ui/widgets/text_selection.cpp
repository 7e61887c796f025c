/*
 * Works out the anchor and caret for a whole text or a single word, and cuts the selected
 * characters out of a text that the caller passes in each time.
 */
#include "trellis/ui/widgets/text_selection.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace trellis {

void TextSelection::selectAll(const QString& text) {
  anchor_ = 0;
  caret_ = static_cast<int>(text.size());
}

void TextSelection::selectWord(const QString& text, int position) {
  const int length = static_cast<int>(text.size());
  if (length == 0) {
    clear();
    return;
  }
  position = std::clamp(position, 0, length);
  QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text);
  // The word that starts at or before the position; at the very end, the last one.
  finder.setPosition(position == length ? length - 1 : position);
  int from = finder.isAtBoundary() ? static_cast<int>(finder.position())
                                   : static_cast<int>(finder.toPreviousBoundary());
  // Position 11 in "hello world" is looked up as 10, steps back to 6 and ends at 11.
  finder.setPosition(std::max(from, 0));
  int to = static_cast<int>(finder.toNextBoundary());
  anchor_ = std::max(from, 0);
  caret_ = to < 0 ? length : to;
}

QString TextSelection::selectedText(const QString& text) const {
  const int from = std::clamp(start(), 0, static_cast<int>(text.size()));
  // With `from` as the lower bound, the length passed to mid() cannot be negative.
  const int to = std::clamp(end(), from, static_cast<int>(text.size()));
  return text.mid(from, to - from);
}

}  // namespace trellis
