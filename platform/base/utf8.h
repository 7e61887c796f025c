#pragma once

#include <string>
#include <string_view>

namespace platform {

// True when `text` is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool isValidUtf8(std::string_view text);

// Text handed over by a host as a C string: null becomes "", text that is not UTF-8 becomes "".
std::string hostText(const char* text);

// Text handed back into a host's buffer, snprintf-style: NUL-terminated, cut to `capacity`;
// returns the text's full length.
int copyToHostBuffer(const std::string& text, char* buffer, size_t capacity);

}  // namespace platform
