#pragma once

#include <string>
#include <string_view>

#include "platform/base/secret_mask.h"

namespace platform {

// The text as a log line carries it: `secrets` and userkey values masked, line breaks
// flattened, cut to a size a log can hold.
std::string logTextOf(std::string_view text, const SecretSet& secrets);

}  // namespace platform
