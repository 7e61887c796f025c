/*
 * Turns a port name into the path of its socket file. The name and the path length are checked
 * before the folder is touched, so a refused name creates nothing on disk.
 */
#include "platform/ipc/message_port_path.h"

#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/base/files.h"
#include "platform/base/log.h"

namespace platform {
namespace {

std::string portFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  // A variable that is set but empty counts as unset.
  if (runtime && *runtime) {
    return std::string(runtime) + "/trellis-ports";
  }
  return temporaryDirectory() + "/trellis-ports-" + std::to_string(geteuid());
}

bool isPlainName(std::string_view name) {
  // A slash or a dot name would lead out of the folder, and a NUL would cut the path short in the
  // system calls.
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

// The folder exists as a real folder of this user that nobody else can open. A folder planted by
// someone else (in a shared temporary folder) is never used.
bool ensurePrivateFolder(const std::string& folder) {
  // An existing folder is the usual case after the first port; the checks below decide whether it
  // will do.
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    logf("[MessagePort] cannot create %s: %s", folder.c_str(), std::strerror(errno));
    return false;
  }
  struct stat info {};
  // lstat looks at the entry itself, so a symbolic link to a folder is refused.
  if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != geteuid()) {
    logf("[MessagePort] %s is not a folder of this user; no port is opened there", folder.c_str());
    return false;
  }
  // Mode 0755 leaves 055 under this mask and is tightened; 0700 leaves 0 and needs no change.
  if ((info.st_mode & 077) != 0 && chmod(folder.c_str(), 0700) != 0) {
    logf("[MessagePort] cannot make %s private: %s", folder.c_str(), std::strerror(errno));
    return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> messagePortPath(std::string_view name) {
  if (!isPlainName(name)) {
    logf("[MessagePort] invalid port name \"%.*s\"", static_cast<int>(name.size()), name.data());
    return std::nullopt;
  }
  const std::string folder = portFolder();
  std::string path = folder + "/" + std::string(name);
  // The terminating NUL must fit too: where sun_path has 108 bytes, as on Linux, 107 characters
  // pass and 108 do not.
  if (path.size() >= sizeof(sockaddr_un::sun_path)) {
    logf("[MessagePort] port path too long: %s", path.c_str());
    return std::nullopt;
  }
  if (!ensurePrivateFolder(folder)) {
    return std::nullopt;
  }
  return path;
}

}  // namespace platform
