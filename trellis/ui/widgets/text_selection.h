#pragma once

#include <QString>

namespace trellis {

// The selected part of a text: an anchor where the selection began and a caret that the
// pointer moves, both caret positions in the text (0 before the first character).
class TextSelection {
 public:
  void clear() { anchor_ = caret_ = 0; }
  // An empty selection at `position`, to be extended from there.
  void begin(int position) { anchor_ = caret_ = position; }
  void extendTo(int position) { caret_ = position; }
  void selectAll(const QString& text);
  // The word around `position`, or the run of spaces or the punctuation mark there.
  void selectWord(const QString& text, int position);

  int start() const { return anchor_ < caret_ ? anchor_ : caret_; }
  int end() const { return anchor_ < caret_ ? caret_ : anchor_; }
  bool isEmpty() const { return anchor_ == caret_; }
  // The selected characters of `text` (the text the positions were taken in).
  QString selectedText(const QString& text) const;

 private:
  int anchor_ = 0;
  int caret_ = 0;
};

}  // namespace trellis
