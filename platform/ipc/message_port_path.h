#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The largest message a port carries; longer ones are refused whole, never cut.
inline constexpr size_t kMaxMessagePortDataSize = 32 * 1024;

// The socket file of the named message port, in a folder only this user can open:
// $XDG_RUNTIME_DIR/trellis-ports, or <temporary folder>/trellis-ports-<uid> when that variable is
// unset. Creates the folder when missing. No value (logged) for a name that is not a plain file
// name, or when the folder is not this user's alone and cannot be made so.
std::optional<std::string> messagePortPath(std::string_view name);

}  // namespace platform
