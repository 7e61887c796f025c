// Desktop entries from the application folders, and their Exec lines.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/desktop/desktop_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  platform::parseDesktopEntry("/usr/share/applications/fuzz.desktop", text);
  platform::splitExec(text, "Fuzz", "/usr/share/applications/fuzz.desktop");
  return 0;
}
