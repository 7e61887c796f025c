#include "platform/base/log_text.h"

namespace platform {

// Longest line written; a longer event is cut so that one huge value cannot flood the log.
constexpr size_t kMaxLineBytes = 16 * 1024;

std::string logTextOf(std::string_view text, const SecretSet& secrets) {
  // Masked before it is cut, so that a cut can never leave part of a secret readable.
  std::string masked = maskSecrets(text, secrets);
  if (masked.size() > kMaxLineBytes) {
    masked.resize(kMaxLineBytes);
    masked += " ...(cut)";
  }
  // One event is one line: embedded line breaks would let a value forge further entries.
  for (char& c : masked) {
    if (c == '\n' || c == '\r') {
      c = ' ';
    }
  }
  return masked;
}

}  // namespace platform
