/*
 * Checks the selection arithmetic on plain strings, without a widget: the order of start and end,
 * clamping to the text, and word lookup.
 */
#include "trellis/ui/widgets/text_selection.h"

#include <gtest/gtest.h>

namespace trellis {
namespace {

TEST(TextSelectionTest, ExtendingBackwardsKeepsStartBeforeEnd) {
  TextSelection selection;
  selection.begin(7);
  EXPECT_TRUE(selection.isEmpty());
  selection.extendTo(2);
  EXPECT_EQ(selection.start(), 2);
  EXPECT_EQ(selection.end(), 7);
  EXPECT_EQ(selection.selectedText("hello world").toStdString(), "llo w");
}

// The caret at 50 is kept as given and clamped to 6 only when the text is cut. An empty text
// clamps both ends to 0.
TEST(TextSelectionTest, SelectedTextStaysInsideTheText) {
  TextSelection selection;
  selection.begin(3);
  selection.extendTo(50);
  EXPECT_EQ(selection.selectedText("abcdef").toStdString(), "def");
  selection.selectAll("abcdef");
  EXPECT_EQ(selection.selectedText("abcdef").toStdString(), "abcdef");
  EXPECT_EQ(selection.selectedText("").toStdString(), "");
}

TEST(TextSelectionTest, DoubleClickTakesTheWordAtThePosition) {
  struct Case {
    const char* text;
    int position;
    const char* word;
  };
  // Positions at or past the end take the last word, a single space or punctuation mark counts as
  // its own run, and dots between digits do not split the number.
  for (const Case& c : {Case{"hello world", 2, "hello"}, Case{"hello world", 0, "hello"},
                        Case{"hello world", 6, "world"}, Case{"hello world", 11, "world"},
                        Case{"hello world", 5, " "}, Case{"hello world", 40, "world"},
                        Case{"版本：125.0.6422.61", 8, "125.0.6422.61"},
                        Case{"版本：125.0.6422.61", 2, "："}, Case{"x", 0, "x"}, Case{"", 0, ""}}) {
    TextSelection selection;
    const QString text = QString::fromUtf8(c.text);
    selection.selectWord(text, c.position);
    EXPECT_EQ(selection.selectedText(text).toStdString(), c.word) << c.text << " at " << c.position;
  }
}

}  // namespace
}  // namespace trellis
