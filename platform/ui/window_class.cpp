/*
 * Derives both parts of a window class from one name, taken from a setting or else from the
 * running program.
 */
#include "platform/ui/window_class.h"

#include <cctype>
#include <cerrno>

namespace ui {

WindowClass windowClassFor(std::string_view name) {
  WindowClass result{std::string(name), std::string(name)};
  if (!result.class_name.empty()) {
    // toupper needs a value in unsigned char's range, and a plain char can be negative.
    result.class_name[0] =
        static_cast<char>(std::toupper(static_cast<unsigned char>(result.class_name[0])));
  }
  return result;
}

WindowClass hostWindowClass(const platform::Settings& settings) {
  const std::string configured = settings.text("windowClassName");
  return windowClassFor(configured.empty() ? std::string_view(program_invocation_short_name)
                                           : std::string_view(configured));
}

}  // namespace ui
