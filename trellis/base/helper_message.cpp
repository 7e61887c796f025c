/*
 * Turns a helper's data into a message; data that is not JSON leaves the function empty, as does
 * JSON that is not an object.
 */
#include "trellis/base/helper_message.h"

#include "platform/base/json_reader.h"

namespace trellis {

HelperMessage readHelperMessage(std::string_view data) {
  HelperMessage message;
  const std::optional<platform::Json> parsed = platform::parseJson(data);
  if (!parsed) {
    message.shown = "(null)";
    return message;
  }
  message.shown = platform::dumpJson(*parsed);
  if (parsed->is_object()) {
    platform::JsonReader(*parsed).readString("function", message.function);
  }
  return message;
}

}  // namespace trellis
