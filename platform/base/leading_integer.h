#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

// The leading decimal integer of a text: leading white space skipped, an optional sign, then
// digits; the rest is ignored. No digits gives 0; values outside the 64-bit range saturate.
int64_t leadingInteger(std::string_view text);

// The same, saturated to the 32-bit range.
int32_t leadingInteger32(std::string_view text);

}  // namespace platform
