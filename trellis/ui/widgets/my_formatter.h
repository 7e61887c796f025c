#pragma once

#include <QPointer>
#include <QString>
#include <QValidator>

#include <cstdint>
#include <limits>

class QLineEdit;

namespace trellis {

// One change a user makes to a text field: the text and selection before it, the text and caret
// the field proposes after it.
struct TextFieldEdit {
  QString previous_text;
  int previous_selection_start = 0;
  int previous_selection_length = 0;
  QString proposed_text;
  int proposed_caret = 0;
};

// What the field does with an edit.
struct TextFieldEditDecision {
  enum class Kind { kAccepted, kRefused, kReplaced };
  Kind kind = Kind::kAccepted;
  // For kReplaced: the field's new text and caret.
  QString text;
  int caret = 0;

  bool operator==(const TextFieldEditDecision&) const = default;
};

// Filters what may be typed into a file-name field: the characters that paths and shells treat
// specially never get in, and the name stays within maxLength characters (or bytes of UTF-8,
// the unit of file-system name limits). Installed on a QLineEdit with attachTo; text set by the
// program is left as it is.
class MyFormatter : public QValidator {
  Q_OBJECT

 public:
  // The characters a file name may not hold: \ / : * ? " < > |
  static constexpr char16_t kForbiddenCharacters[] = u"\\/:*?\"<>|";

  // What maxLength counts.
  enum class LengthUnit { kCharacters, kUtf8Bytes };

  explicit MyFormatter(QObject* parent = nullptr);
  MyFormatter(const MyFormatter&) = delete;
  MyFormatter& operator=(const MyFormatter&) = delete;
  ~MyFormatter() override;

  int64_t maxLength() const { return maxLength_; }
  void setMaxLength(int64_t max_length) { maxLength_ = max_length; }
  LengthUnit lengthUnit() const { return length_unit_; }
  void setLengthUnit(LengthUnit unit) { length_unit_ = unit; }

  // The rule applied to every user edit.
  TextFieldEditDecision isPartialStringValid(const TextFieldEdit& edit) const;

  // Makes this the validator of `field` and follows the field's text and selection, which the
  // rule needs to tell what an edit inserted. The field does not take ownership.
  void attachTo(QLineEdit* field);

  // QValidator:
  State validate(QString& input, int& pos) const override;

 private:
  void rememberFieldState();
  int64_t measure(const QString& text) const;
  // How many leading UTF-16 units of `inserted` fit in `room` units of length, never splitting a
  // character.
  qsizetype fittingPrefix(const QString& inserted, int64_t room) const;

  int64_t maxLength_ = std::numeric_limits<int32_t>::max();
  LengthUnit length_unit_ = LengthUnit::kCharacters;
  QPointer<QLineEdit> field_;
  // The field as it was before the edit being validated.
  QString previous_text_;
  int previous_selection_start_ = 0;
  int previous_selection_length_ = 0;
};

}  // namespace trellis
