/*
 * Drives a selectable field with simulated pointer and keys and checks the selected text, the
 * clipboard, the highlight pixels and which events get through to the window. The helper over()
 * converts a caret position into a point by measuring the text before it, so the tests don't
 * depend on the font's widths. Two counters on the window show whether the field kept a press or
 * passed it, or Escape, upwards.
 */
#include "trellis/ui/widgets/static_text_field.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QEvent>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QKeyEvent>

#include "platform/ui/test_support/event_counter.h"
#include "trellis/ui/widgets/test_support/widget_test.h"

namespace trellis {
namespace {

class StaticTextFieldTest : public test::WidgetTest {
 protected:
  StaticTextFieldTest()
      : field_(QRectF(20, 200, 300, 24), &window_),
        presses_(window_, QEvent::MouseButtonPress),
        escapes_(window_, [](const QEvent& event) {
          return event.type() == QEvent::KeyPress &&
                 static_cast<const QKeyEvent&>(event).key() == Qt::Key_Escape;
        }) {
    field_.setText("hello world");
    // Fields start out not selectable, and most of these tests need selection.
    field_.setSelectable(true);
  }

  // A point of the field over the caret position `position` of its text (left-aligned, after
  // the 2-point margin).
  QPointF over(int position) const {
    // For position 5 this is the width of "hello" plus the margin; y = 12 is the middle of the
    // 24-point height.
    const QFontMetricsF metrics(field_.font());
    return {2 + metrics.horizontalAdvance(field_.text().left(position)), 12};
  }

  StaticTextField field_;
  // Presses and Escape presses that reach the window, its own or passed up by the field.
  ui::test::EventCounter presses_;
  ui::test::EventCounter escapes_;
};

TEST_F(StaticTextFieldTest, DraggingSelectsAndTheCopyKeysCopy) {
  // One point left of the text, inside the margin, must still count as position 0.
  moveTo(field_, over(0) - QPointF(1, 0));
  generator_.dragMouseTo(field_.convertToWindow(over(5)), 4);
  EXPECT_EQ(field_.selectedText().toStdString(), "hello");
  EXPECT_TRUE(field_.hasFocus());

  // A known old value, so a copy that did nothing can't pass.
  QGuiApplication::clipboard()->setText("before");
  generator_.pressAndReleaseKey(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "hello");

  generator_.pressAndReleaseKey(Qt::Key_A, Qt::ControlModifier);
  generator_.pressAndReleaseKey(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "hello world");
  // The field takes its own presses.
  EXPECT_EQ(presses_.count(), 0);
}

TEST_F(StaticTextFieldTest, DoubleClickSelectsAWordAndShiftExtends) {
  moveTo(field_, over(8));
  generator_.doubleClickLeftButton();
  EXPECT_EQ(field_.selectedText().toStdString(), "world");
  // On the right half of a word's last character: still that word, not the space after it.
  moveTo(field_, over(5) - QPointF(1, 0));
  // The nearest gap is 5, where the space begins, but the character under the pointer is the "o"
  // at index 4.
  generator_.doubleClickLeftButton();
  EXPECT_EQ(field_.selectedText().toStdString(), "hello");

  moveTo(field_, over(2));
  generator_.clickLeftButton();
  EXPECT_EQ(field_.selectedText().toStdString(), "");
  moveTo(field_, over(7));
  generator_.setModifiers(Qt::ShiftModifier);
  // The plain click at 2 dropped the old selection and set the anchor, so this takes characters 2
  // to 6.
  generator_.clickLeftButton();
  generator_.setModifiers(Qt::NoModifier);
  EXPECT_EQ(field_.selectedText().toStdString(), "llo w");
}

TEST_F(StaticTextFieldTest, SelectionIsDrawnInTheHighlightColour) {
  const QColor highlight = field_.palette().color(QPalette::Highlight);
  const auto highlightedPixels = [&] {
    const test::Rendering rendering(&field_);
    int count = 0;
    // Scans one row across the text with zero tolerance. Glyph pixels have another colour, so the
    // test asks for some matches, not a full row.
    for (double x = over(0).x(); x < over(11).x(); ++x) {
      count += test::near(rendering.at(x, 12), highlight, 0) ? 1 : 0;
    }
    return count;
  };
  EXPECT_EQ(highlightedPixels(), 0);
  moveTo(field_, over(1));
  generator_.pressAndReleaseKey(Qt::Key_A, Qt::ControlModifier);  // not focused: not for it
  EXPECT_EQ(field_.selectedText().toStdString(), "");
  // The click gives the field focus, and the same key now works; hovering alone wasn't enough.
  generator_.clickLeftButton();
  generator_.pressAndReleaseKey(Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(field_.selectedText().toStdString(), "hello world");
  EXPECT_GT(highlightedPixels(), 0);
}

TEST_F(StaticTextFieldTest, FocusLossAndNewTextClearTheSelection) {
  moveTo(field_, over(8));
  generator_.doubleClickLeftButton();
  ASSERT_EQ(field_.selectedText().toStdString(), "world");
  field_.clearFocus();
  EXPECT_EQ(field_.selectedText().toStdString(), "");

  generator_.doubleClickLeftButton();
  ASSERT_EQ(field_.selectedText().toStdString(), "world");
  // The field still has focus, so the clearing comes from setText(). A kept range 6..11 would read
  // "there".
  field_.setText("hello there");
  EXPECT_EQ(field_.selectedText().toStdString(), "");
}

// Escape closes dialogs: a focused field must not keep it from the window.
TEST_F(StaticTextFieldTest, KeysItDoesNotUseReachTheWindow) {
  moveTo(field_, over(3));
  generator_.clickLeftButton();
  ASSERT_TRUE(field_.hasFocus());
  // The field handles just copy and select-all; other keys go to the base class and from there up
  // to the window.
  generator_.pressAndReleaseKey(Qt::Key_Escape);
  EXPECT_EQ(escapes_.count(), 1);
}

TEST_F(StaticTextFieldTest, AFieldThatIsNotSelectableLeavesThePressToItsParent) {
  field_.setSelectable(false);
  moveTo(field_, over(3));
  generator_.dragMouseTo(field_.convertToWindow(over(8)));
  // The press is left unaccepted, so Qt offers it to the parent; the drag that follows selects
  // nothing and the field gains no focus.
  EXPECT_EQ(presses_.count(), 1);
  EXPECT_EQ(field_.selectedText().toStdString(), "");
  EXPECT_FALSE(field_.hasFocus());
}

}  // namespace
}  // namespace trellis
