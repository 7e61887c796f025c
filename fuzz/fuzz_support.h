#pragma once

// What the fuzz targets share.
#include <cstdlib>
#include <string_view>

namespace fuzz {

// An invariant of the target: a broken one ends the run as a finding.
inline void check(bool condition) {
  if (!condition) {
    std::abort();
  }
}

// A gesture pattern list of one pattern that holds no pattern syntax: it names exactly its text.
inline bool isLiteralPattern(std::string_view pattern) {
  return pattern.find_first_of("*?|\r\n") == std::string_view::npos &&
         (pattern.empty() || pattern.front() != '!');
}

}  // namespace fuzz
