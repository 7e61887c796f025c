/*
 * Copies the text between single quotes, so it's becomes 'it'\''s' and empty text becomes ''.
 */
#include "platform/base/shell_quote.h"

namespace platform {

std::string shellQuoted(std::string_view text) {
  std::string word = "'";
  for (char c : text) {
    if (c == '\'') {
      word += "'\\''";
    } else {
      word += c;
    }
  }
  word += '\'';
  return word;
}

}  // namespace platform
