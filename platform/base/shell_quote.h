#pragma once

#include <string>
#include <string_view>

namespace platform {

// `text` as one word of a POSIX shell command line: wrapped in single quotes, every single quote
// written as '\'' so that no character of the text can end the word or be expanded.
std::string shellQuoted(std::string_view text);

}  // namespace platform
