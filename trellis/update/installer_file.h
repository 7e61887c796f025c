#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/base/byte_buffer.h"

namespace trellis {

// Where and how the downloaded installer image is saved: in the desktop's download folder under
// the last component of the address's path. The name is decoded first, and a name that is
// empty, "." or "..", or that holds "/" or NUL, is refused, so an address can never place the
// file elsewhere.
class InstallerFile {
 public:
  static std::optional<std::string> fileNameFor(const std::string& url);
  // <download folder>/<name>: the folder the user's XDG user dirs name (XDG_DOWNLOAD_DIR),
  // else $HOME/Downloads.
  static std::optional<std::string> savePathFor(const std::string& url);

  // Writes `bytes` to `path` on a worker queue through a temporary file in the same folder and
  // a rename, so that no half image ever lies under the final name; creates the folder when it
  // is missing. `done` runs on the main thread with the outcome.
  static void save(const std::string& path,
                   platform::ByteBuffer bytes,
                   std::function<void(bool saved)> done);
};

}  // namespace trellis
