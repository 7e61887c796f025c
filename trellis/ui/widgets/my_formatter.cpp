/*
 * Filters the user's edits of a line edit by comparing the field before and after each one. The
 * field's signals keep a copy of its text and selection; validate pairs that copy with the
 * proposed text and caret, and isPartialStringValid works out the inserted part, strips forbidden
 * characters and trims it to the limit. The decision goes back as a verdict or as rewritten text
 * and caret. The copy must still hold the old state when validate runs.
 */
#include "trellis/ui/widgets/my_formatter.h"

#include <QLineEdit>

#include <algorithm>
#include <string_view>

namespace trellis {
namespace {

bool isForbidden(QChar c) {
  return std::u16string_view(MyFormatter::kForbiddenCharacters).find(c.unicode()) !=
         std::u16string_view::npos;
}

TextFieldEditDecision accepted() {
  return {};
}

TextFieldEditDecision refused() {
  return {TextFieldEditDecision::Kind::kRefused, {}, 0};
}

}  // namespace

MyFormatter::MyFormatter(QObject* parent) : QValidator(parent) {}

MyFormatter::~MyFormatter() = default;

TextFieldEditDecision MyFormatter::isPartialStringValid(const TextFieldEdit& edit) const {
  if (edit.proposed_text.isEmpty()) {
    return accepted();
  }
  const QString& previous = edit.previous_text;
  const int start = std::clamp(edit.previous_selection_start, 0, int(previous.size()));
  const int selection_end =
      std::clamp(start + std::max(edit.previous_selection_length, 0), start, int(previous.size()));
  const int caret = std::clamp(edit.proposed_caret, 0, int(edit.proposed_text.size()));
  // A deletion leaves the caret at or before the selection start: nothing was inserted, and
  // deleting is always allowed.
  if (caret <= start) {
    return accepted();
  }
  // With "bc" selected in "abcd" and "x/y" pasted, start is 1 and caret 4: inserted is "x/y",
  // before is "a" and after is "d".
  QString inserted = edit.proposed_text.mid(start, caret - start);
  const QString before = previous.left(start);
  const QString after = previous.mid(selection_end);

  bool cleaned = false;
  if (std::any_of(inserted.cbegin(), inserted.cend(), isForbidden)) {
    // A lone forbidden character leaves nothing to insert. Refusing it also keeps a selection it
    // would have replaced.
    if (inserted.size() == 1) {
      return refused();
    }
    inserted.removeIf(isForbidden);
    if (inserted.isEmpty()) {
      return refused();
    }
    cleaned = true;
  }

  const int64_t result_length =
      cleaned ? measure(before) + measure(inserted) + measure(after) : measure(edit.proposed_text);
  if (result_length > maxLength_) {
    // One character too many at the end is refused outright; elsewhere the text is rebuilt,
    // perhaps with nothing inserted.
    if (inserted.size() == 1 && start == previous.size()) {
      return refused();
    }
    // With a limit of 20 and 15 characters kept around the insertion, 5 units of a ten-character
    // paste fit. The room is negative when the kept text alone is over the limit, and then nothing
    // is inserted.
    const qsizetype kept = fittingPrefix(inserted, maxLength_ - measure(before) - measure(after));
    return {TextFieldEditDecision::Kind::kReplaced, before + inserted.left(kept) + after,
            int(before.size() + kept)};
  }
  if (cleaned) {
    return {TextFieldEditDecision::Kind::kReplaced, before + inserted + after,
            int(before.size() + inserted.size())};
  }
  return accepted();
}

int64_t MyFormatter::measure(const QString& text) const {
  return length_unit_ == LengthUnit::kUtf8Bytes ? text.toUtf8().size() : text.size();
}

qsizetype MyFormatter::fittingPrefix(const QString& inserted, int64_t room) const {
  if (length_unit_ == LengthUnit::kCharacters) {
    qsizetype kept = std::clamp<int64_t>(room, 0, inserted.size());
    // Never keep half of a character outside the basic plane.
    if (kept > 0 && kept < inserted.size() && inserted.at(kept - 1).isHighSurrogate()) {
      --kept;
    }
    return kept;
  }
  qsizetype kept = 0;
  while (kept < inserted.size()) {
    // Steps over a surrogate pair as one, since half a pair has no UTF-8 form to measure.
    const qsizetype next =
        kept + (inserted.at(kept).isHighSurrogate() && kept + 1 < inserted.size() ? 2 : 1);
    if (measure(inserted.left(next)) > room) {
      break;
    }
    kept = next;
  }
  return kept;
}

void MyFormatter::attachTo(QLineEdit* field) {
  // The guarded pointer reads as null once the old field is destroyed.
  if (field_) {
    field_->disconnect(this);
  }
  field_ = field;
  if (!field) {
    return;
  }
  field->setValidator(this);
  connect(field, &QLineEdit::textChanged, this, &MyFormatter::rememberFieldState);
  connect(field, &QLineEdit::cursorPositionChanged, this, &MyFormatter::rememberFieldState);
  connect(field, &QLineEdit::selectionChanged, this, &MyFormatter::rememberFieldState);
  // The signals report only later changes, so the starting state is read here.
  rememberFieldState();
}

QValidator::State MyFormatter::validate(QString& input, int& pos) const {
  // Only the user's own edits are filtered; a field marks them as modifications while they are
  // validated, and text the program sets is not one.
  if (!field_ || !field_->isModified()) {
    return Acceptable;
  }
  const TextFieldEditDecision decision = isPartialStringValid(
      {previous_text_, previous_selection_start_, previous_selection_length_, input, pos});
  switch (decision.kind) {
    case TextFieldEditDecision::Kind::kAccepted:
      return Acceptable;
    case TextFieldEditDecision::Kind::kRefused:
      return Invalid;
    case TextFieldEditDecision::Kind::kReplaced:
      // Writing through the references is how a validator rewrites the field's text and caret.
      input = decision.text;
      pos = decision.caret;
      return Acceptable;
  }
  return Acceptable;
}

void MyFormatter::rememberFieldState() {
  previous_text_ = field_->text();
  if (field_->hasSelectedText()) {
    previous_selection_start_ = field_->selectionStart();
    previous_selection_length_ = field_->selectionLength();
  } else {
    // selectionStart() is -1 without a selection, so the caret stands in as an empty one.
    previous_selection_start_ = field_->cursorPosition();
    previous_selection_length_ = 0;
  }
}

}  // namespace trellis
