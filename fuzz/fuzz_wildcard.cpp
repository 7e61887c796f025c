// Gesture rules' application patterns against application names: the input is split into a
// name and a pattern list at the first NUL.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "gesture_agent/rules/wildcard.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t split = input.find('\0');
  const std::string_view name = input.substr(0, split);
  const std::string_view patterns = split == std::string_view::npos ? "" : input.substr(split + 1);
  gesture::wildcardString(name, patterns, true);
  gesture::wildcardString(name, patterns, false);
  return 0;
}
