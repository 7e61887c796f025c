#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace gesture {

// Pattern lists shared by the rules (gesture strings) and the front-application test (bundle
// identifiers). A pattern matches the whole string: `*` any run of characters (also none), `?`
// exactly one character, every other character itself. A pattern starting with "!" is negative.
// Every pattern is looked at and the last one that matches decides; no match at all is false.

// Splits `patterns` at every "|" and every line break and matches the pieces with wildcardArray.
bool wildcardString(std::string_view text, std::string_view patterns, bool case_insensitive);

bool wildcardArray(std::string_view text,
                   const std::vector<std::string>& patterns,
                   bool case_insensitive);

}  // namespace gesture
