#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Writes `bytes` to `path` through a temporary file in the same folder and a rename, so that a
// reader (or a crash) never sees a half-written file under the final name.
bool writeFileAtomically(const std::string& path, std::string_view bytes);

std::optional<std::string> readFile(const std::string& path);

// The user's temporary folder ($TMPDIR, else /tmp), without a trailing "/".
std::string temporaryDirectory();

// The directory of the running executable.
std::string executableDirectory();

// The directory of the loaded file (program or shared library) that holds `address`; "." when
// it cannot be told.
std::string directoryOfLoadedObject(const void* address);

}  // namespace platform
