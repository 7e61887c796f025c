#pragma once

#include <optional>
#include <string_view>

#include "platform/base/json_reader.h"

namespace trellis {

// Parses a JSON object handed over by the host. An empty text logs "<who> value is nil"; a text
// that is not a JSON object logs "<who> failed!value is ..." and "<who> failed!error is ...".
std::optional<platform::Json> parseLoggedJsonObject(std::string_view text, const char* who);

}  // namespace trellis
