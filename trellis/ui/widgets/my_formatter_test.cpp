/*
 * Checks the edit filter at two levels. Tables of hand-made edits go straight to
 * isPartialStringValid and compare the decision's kind, text and caret, once with a limit of 20
 * characters and once with 10 bytes of UTF-8. The field tests attach the formatter to a real
 * QLineEdit and send key events or call insert, so that the remembered state, the validator call
 * and the rewriting of text and caret work together.
 */
#include "trellis/ui/widgets/my_formatter.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace trellis {
namespace {

using Kind = TextFieldEditDecision::Kind;

// Types like a keyboard: one key press and release per character.
void typeText(QWidget* widget, const QString& text) {
  // sendEvent delivers at once, so each character has been validated before the next is sent. The
  // key code is 0 because the field takes what it inserts from the event's text.
  for (QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(widget, &release);
  }
}

// Sends a key that carries no text, so the field acts on the key code alone.
void pressKey(QWidget* widget, Qt::Key key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(widget, &press);
}

QString repeated(char c, int count) {
  return QString(count, QChar(c));
}

// One row of the table: text and selection before the edit, proposed text and caret after it, and
// the decision. An expected value of {} is a default decision: accepted, with no text and caret 0.
struct EditCase {
  const char* name;
  QString previous;
  int selection_start;
  int selection_length;
  QString proposed;
  int caret;
  TextFieldEditDecision expected;
};

// The rule with a limit of 20, as the file-name field of the download dialog uses it.
TEST(MyFormatterTest, EditRuleTable) {
  // Under the limit of 20, the first leaves room for five more characters and the second for none.
  const QString fifteen = repeated('n', 15);
  const QString twenty = repeated('n', 20);
  // In the paste cut in the middle, the old name has 2 + 14 + 2 = 18 characters, so two of the
  // four pasted ones stay and the caret ends at 4. In the surrogate row, 19 characters leave room
  // for one: "a" stays and the pair after it is dropped whole.
  const EditCase cases[] = {
      {"typing into an empty field", "", 0, 0, "a", 1, {}},
      {"deleting the last character", "a", 1, 0, "", 0, {}},
      {"backspace inside a name", "abc", 2, 0, "ac", 1, {}},
      {"pasting a slash between letters keeps the letters",
       "",
       0,
       0,
       "a/b",
       3,
       {Kind::kReplaced, "ab", 2}},
      {"typing a slash alone", "ab", 2, 0, "ab/", 3, {Kind::kRefused, {}, 0}},
      {"pasting only forbidden characters", "ab", 1, 0, "a///b", 4, {Kind::kRefused, {}, 0}},
      {"every forbidden character is removed",
       "",
       0,
       0,
       "\\/:*?\"<>|x",
       10,
       {Kind::kReplaced, "x", 1}},
      {"a 21st character at the end", twenty, 20, 0, twenty + "z", 21, {Kind::kRefused, {}, 0}},
      {"ten characters pasted into fifteen keep five",
       fifteen,
       15,
       0,
       fifteen + "0123456789",
       25,
       {Kind::kReplaced, fifteen + "01234", 20}},
      {"a paste cut in the middle keeps the tail",
       "ab" + repeated('n', 14) + "yz",
       2,
       0,
       "ab0123" + repeated('n', 14) + "yz",
       6,
       {Kind::kReplaced, "ab01" + repeated('n', 14) + "yz", 4}},
      {"a character typed in the middle of a full name inserts nothing",
       twenty,
       5,
       0,
       twenty.left(5) + "z" + twenty.mid(5),
       6,
       {Kind::kReplaced, twenty, 5}},
      {"exactly the limit is accepted", fifteen, 15, 0, fifteen + "01234", 20, {}},
      // Replacing a selection: the inserted text starts where the selection started.
      {"a selection replaced by a cleaned paste",
       "abcd",
       1,
       2,
       "ax/yd",
       4,
       {Kind::kReplaced, "axyd", 3}},
      {"a selection replaced by a forbidden character",
       "abcd",
       1,
       2,
       "a:d",
       2,
       {Kind::kRefused, {}, 0}},
      {"a selection replaced by a paste that fits",
       twenty,
       0,
       10,
       "0123456789" + twenty.mid(10),
       10,
       {}},
      {"a selection replaced by a paste that is too long",
       twenty,
       0,
       5,
       "0123456789" + twenty.mid(5),
       10,
       {Kind::kReplaced, "01234" + twenty.mid(5), 5}},
      {"a cleaned paste that is still too long is cut",
       fifteen,
       15,
       0,
       fifteen + "01/2345/6789",
       27,
       {Kind::kReplaced, fifteen + "01234", 20}},
      {"a pair of surrogates is never split",
       repeated('n', 19),
       19,
       0,
       repeated('n', 19) + "a" + QString::fromUtf8("\xF0\x9F\x98\x80"),
       22,
       {Kind::kReplaced, repeated('n', 19) + "a", 20}},
      {"an over-long name may still be shortened",
       repeated('n', 25),
       25,
       0,
       repeated('n', 24),
       24,
       {}},
  };
  // The rule reads only the edit and the length settings, so no field has to be attached.
  MyFormatter formatter;
  formatter.setMaxLength(20);
  for (const EditCase& c : cases) {
    // Names the row in a failure message, since the rows share the same checks.
    SCOPED_TRACE(c.name);
    const TextFieldEditDecision decision = formatter.isPartialStringValid(
        {c.previous, c.selection_start, c.selection_length, c.proposed, c.caret});
    EXPECT_EQ(decision.kind, c.expected.kind);
    // Accepted and refused rows expect empty text, so this also checks that only a replacement
    // carries any.
    EXPECT_EQ(decision.text.toStdString(), c.expected.text.toStdString());
    EXPECT_EQ(decision.caret, c.expected.caret);
  }
}

TEST(MyFormatterTest, DefaultLimitIsTheLargest32BitValue) {
  EXPECT_EQ(MyFormatter().maxLength(), 2147483647);
}

// File systems count a name's limit in bytes of UTF-8; a cut never splits a character.
TEST(MyFormatterTest, ByteLimitCountsUtf8AndCutsBetweenCharacters) {
  MyFormatter formatter;
  formatter.setMaxLength(10);
  formatter.setLengthUnit(MyFormatter::LengthUnit::kUtf8Bytes);
  const QString wen = QString::fromUtf8("文");                  // 3 bytes
  const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");  // 4 bytes, two UTF-16 units
  struct Case {
    const char* name;
    QString previous;
    QString proposed;
    int caret;
    TextFieldEditDecision expected;
  };
  // Three characters take 9 of the 10 bytes and a fourth would make 12. After "ab" 8 bytes are
  // left, enough for two characters (6) but not three (9). After "abcdefg" 3 are left, too few for
  // the four-byte character, and the "x" behind it is dropped as well because only a leading part
  // is kept.
  const Case cases[] = {
      {"three characters of three bytes fit", wen + wen, wen + wen + wen, 3, {}},
      {"a fourth is refused at the end",
       wen + wen + wen,
       wen + wen + wen + wen,
       4,
       {Kind::kRefused, {}, 0}},
      {"a paste keeps what fits in bytes",
       "ab",
       "ab" + wen + wen + wen,
       5,
       {Kind::kReplaced, "ab" + wen + wen, 4}},
      {"a character of four bytes is kept whole or not at all",
       "abcdefg",
       "abcdefg" + smile + "x",
       10,
       {Kind::kReplaced, "abcdefg", 7}},
      {"a cleaned paste is measured in bytes too",
       "ab",
       "ab" + wen + "/" + wen + "/" + wen,
       7,
       {Kind::kReplaced, "ab" + wen + wen, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row inserts at the end with nothing selected. The start is counted in UTF-16 units even
    // though the limit counts bytes.
    const TextFieldEditDecision decision = formatter.isPartialStringValid(
        {c.previous, int(c.previous.size()), 0, c.proposed, c.caret});
    EXPECT_EQ(decision.kind, c.expected.kind);
    EXPECT_EQ(decision.text.toStdString(), c.expected.text.toStdString());
    EXPECT_EQ(decision.caret, c.expected.caret);
  }
}

// The rule at work in a real field: typing and pasting go through the field's own editing.
class MyFormatterFieldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    formatter_.setMaxLength(20);
    formatter_.attachTo(&field_);
  }

  // Declared first and so destroyed last: the formatter goes while its field still exists.
  QLineEdit field_;
  MyFormatter formatter_;
};

TEST_F(MyFormatterFieldTest, TypedForbiddenCharactersNeverGetIn) {
  // Two of the eight keys are refused. Each leaves text and caret alone, so the next letter
  // follows the last accepted one and the caret ends at 6.
  typeText(&field_, "re/po:rt");
  EXPECT_EQ(field_.text(), "report");
  EXPECT_EQ(field_.cursorPosition(), 6);
}

TEST_F(MyFormatterFieldTest, PastedTextIsCleanedAndTheCaretFollowsIt) {
  typeText(&field_, "ad");
  field_.setCursorPosition(1);
  // insert() passes through the validator as a paste does. "bc" goes in at 1, so the caret ends at
  // 1 + 2 = 3.
  field_.insert("b/c");
  EXPECT_EQ(field_.text(), "abcd");
  EXPECT_EQ(field_.cursorPosition(), 3);

  // Cleaning leaves nothing of the slashes, so the edit is refused.
  field_.insert("///");
  EXPECT_EQ(field_.text(), "abcd");
}

TEST_F(MyFormatterFieldTest, PasteIntoAFullNameIsCutAtTheLimit) {
  typeText(&field_, "abcdefghijklmno");
  // 15 + 10 is 25, five over the limit, so only "01234" goes in.
  field_.insert("0123456789");
  EXPECT_EQ(field_.text(), "abcdefghijklmno01234");
  EXPECT_EQ(field_.cursorPosition(), 20);

  typeText(&field_, "z");
  EXPECT_EQ(field_.text(), "abcdefghijklmno01234");
  // The caret moves from 20 to 19, before the old start, which marks a deletion and skips the
  // length check.
  pressKey(&field_, Qt::Key_Backspace);
  EXPECT_EQ(field_.text(), "abcdefghijklmno0123");
}

TEST_F(MyFormatterFieldTest, SelectionIsReplacedByTheCleanedPaste) {
  typeText(&field_, "abcd");
  // Selects "bc". The remembered start and length tell the rule that "a" and "d" stay around the
  // inserted "x*y".
  field_.setSelection(1, 2);
  field_.insert("x*y");
  EXPECT_EQ(field_.text(), "axyd");
  EXPECT_EQ(field_.cursorPosition(), 3);
}

TEST_F(MyFormatterFieldTest, TextSetByTheProgramIsKept) {
  // setText resets the field's modified flag, and validate accepts the text of an unmodified field
  // unchecked.
  field_.setText("a/b:c");
  EXPECT_EQ(field_.text(), "a/b:c");
  // The user's next edit is filtered again.
  field_.end(false);
  // The "?" is refused and the "d" accepted. The slash and colon stay, as only the inserted part
  // is searched for forbidden characters.
  typeText(&field_, "?d");
  EXPECT_EQ(field_.text(), "a/b:cd");
}

}  // namespace
}  // namespace trellis
