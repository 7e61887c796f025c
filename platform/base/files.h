#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Writes `bytes` to `path` through a temporary file in the same folder and a rename, so that a
// reader (or a crash) never sees a half-written file under the final name.
bool writeFileAtomically(const std::string& path, std::string_view bytes);

std::optional<std::string> readFile(const std::string& path);

// The user's temporary folder, without a trailing "/": $TMPDIR when it is set, else a folder of
// the user's own in /tmp ("/tmp/trellis-<uid>"; a fresh one when that name is not the user's
// private folder). /tmp itself is shared by every user: another could put files, links or pipes
// where this user's are looked for.
std::string temporaryDirectory();

// Makes `path` a folder with mode 0700 when nothing is there. True when it is then a folder only
// this user can enter: not a link, owned by this user, closed to everyone else.
bool makePrivateFolder(const std::string& path);

// The directory of the running executable.
std::string executableDirectory();

// The directory of the loaded file (program or shared library) that holds `address`; "." when
// it cannot be told.
std::string directoryOfLoadedObject(const void* address);

}  // namespace platform
