#pragma once

#include <string>
#include <string_view>

namespace trellis {

// A message a helper application (message box, video player) sends to the library's port: a
// JSON object that names what it asks for under "function".
struct HelperMessage {
  // The text under "function"; empty when the data is not an object with a text there.
  std::string function;
  // The data as a log line shows it: its compact JSON, or "(null)" when it is not JSON.
  std::string shown;
};

HelperMessage readHelperMessage(std::string_view data);

}  // namespace trellis
