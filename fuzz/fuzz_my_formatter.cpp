// Edits of a file-name field: an edit never brings in a character that paths and shells treat
// specially. Input: previous text, NUL, proposed text, then selection and caret bytes.
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "trellis/ui/widgets/my_formatter.h"

namespace {

qsizetype forbiddenCount(const QString& text) {
  qsizetype count = 0;
  for (const char16_t forbidden : std::u16string_view(trellis::MyFormatter::kForbiddenCharacters)) {
    count += text.count(QChar(forbidden));
  }
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) {
    return 0;
  }
  const std::string_view input(reinterpret_cast<const char*>(data), size - 3);
  const size_t split = input.find('\0');
  trellis::TextFieldEdit edit;
  edit.previous_text = QString::fromUtf8(input.substr(0, split));
  edit.proposed_text = QString::fromUtf8(split == std::string_view::npos ? std::string_view()
                                                                         : input.substr(split + 1));
  edit.previous_selection_start = data[size - 3] % (edit.previous_text.size() + 1);
  edit.previous_selection_length =
      data[size - 2] % (edit.previous_text.size() - edit.previous_selection_start + 1);
  edit.proposed_caret = data[size - 1] % (edit.proposed_text.size() + 1);
  trellis::MyFormatter formatter;
  formatter.setMaxLength(20);
  const auto decision = formatter.isPartialStringValid(edit);
  // Text the program set earlier is not filtered, so the previous text may hold such
  // characters; an edit never adds one.
  if (decision.kind == trellis::TextFieldEditDecision::Kind::kReplaced &&
      forbiddenCount(decision.text) > forbiddenCount(edit.previous_text)) {
    std::abort();
  }
  return 0;
}
