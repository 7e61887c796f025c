/*
 * Checks text crossing the host boundary and copies it out. The validator skips ASCII eight bytes
 * at a time, then decodes one sequence by hand and goes back to skipping; incoming C strings pass
 * through it, outgoing text does not.
 */
#include "platform/base/utf8.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace platform {

bool isValidUtf8(std::string_view text) {
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  size_t i = 0;
  while (i < n) {
    // Host texts are mostly ASCII: eight bytes at a time while no byte has its high bit set.
    while (i + 8 <= n) {
      // Copied because the position may not be aligned for a 64-bit read.
      uint64_t word;
      std::memcpy(&word, s + i, sizeof word);
      if ((word & 0x8080808080808080ULL) != 0) {
        break;
      }
      i += 8;
    }
    if (i == n) {
      break;
    }
    const unsigned char c = s[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    size_t length;
    uint32_t min;
    uint32_t code;
    if ((c & 0xE0) == 0xC0) {
      length = 2, min = 0x80, code = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      length = 3, min = 0x800, code = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      length = 4, min = 0x10000, code = c & 0x07;
    } else {
      return false;
    }
    if (i + length > n) {
      return false;
    }
    for (size_t k = 1; k < length; ++k) {
      if ((s[i + k] & 0xC0) != 0x80) {
        return false;
      }
      code = (code << 6) | (s[i + k] & 0x3F);
    }
    // The bytes C0 AF decode to 0x2F, below the two-byte minimum 0x80, and are refused; ED A0 80
    // gives 0xD800, a surrogate.
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
      return false;
    }
    i += length;
  }
  return true;
}

std::string hostText(const char* text) {
  if (!text) {
    return {};
  }
  std::string_view view(text);
  return isValidUtf8(view) ? std::string(view) : std::string();
}

int copyToHostBuffer(const std::string& text, char* buffer, size_t capacity) {
  // A null buffer or zero capacity writes nothing but still gets the length, so a caller can
  // measure first.
  if (buffer && capacity > 0) {
    const size_t n = std::min(text.size(), capacity - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
  }
  return static_cast<int>(text.size());
}

}  // namespace platform
