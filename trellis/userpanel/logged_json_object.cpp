/*
 * Returns the parsed text if its top level is an object, and otherwise logs the reason under the
 * caller's name.
 */
#include "trellis/userpanel/logged_json_object.h"

#include <string>

#include "platform/base/log.h"

namespace trellis {

std::optional<platform::Json> parseLoggedJsonObject(std::string_view text, const char* who) {
  if (text.empty()) {
    platform::logf("%s value is nil", who);
    return std::nullopt;
  }
  auto parsed = platform::parseJson(text);
  if (parsed && parsed->is_object()) {
    return parsed;
  }
  // Copied because "%s" needs a terminating null, which a string_view does not guarantee.
  const std::string value(text);
  platform::logf("%s failed!value is %s", who, value.c_str());
  platform::logf("%s failed!error is %s", who,
                 parsed ? "the top level is not an object" : "the text is not well-formed JSON");
  return std::nullopt;
}

}  // namespace trellis
