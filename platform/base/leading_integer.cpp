/*
 * Reads a decimal integer from the front of a text in one pass, stopping at the first character
 * that does not fit. The 32-bit form clamps the 64-bit result.
 */
#include "platform/base/leading_integer.h"

#include <algorithm>
#include <cctype>
#include <limits>

namespace platform {

int64_t leadingInteger(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) {
    ++i;
  }
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  // Accumulate as a negative number so that the minimum value needs no special case.
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
  int64_t value = 0;
  bool overflow = false;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    const int digit = text[i] - '0';
    // Tested before multiplying, because signed overflow is undefined. At -922337203685477580 a
    // digit 8 lands exactly on kMin, while 9 sets the flag.
    if (value < (kMin + digit) / 10) {
      overflow = true;
      continue;
    }
    value = value * 10 - digit;
  }
  if (overflow) {
    return negative ? kMin : std::numeric_limits<int64_t>::max();
  }
  if (negative) {
    return value;
  }
  // Negating kMin would overflow, so 9223372036854775808 without a minus becomes the maximum.
  return value == kMin ? std::numeric_limits<int64_t>::max() : -value;
}

int32_t leadingInteger32(std::string_view text) {
  return static_cast<int32_t>(std::clamp<int64_t>(leadingInteger(text),
                                                  std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

}  // namespace platform
