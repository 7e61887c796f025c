#include "platform/base/log_destination.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace platform {
namespace {

// True when a local socket at `path` accepts a connection of either kind (the system log is a
// datagram socket on most systems, a stream socket on some).
bool acceptsConnections(const std::string& path) {
  sockaddr_un address{};
  if (path.empty() || path.size() >= sizeof address.sun_path) {
    return false;
  }
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  for (int type : {SOCK_DGRAM, SOCK_STREAM}) {
    const int fd = ::socket(AF_UNIX, type | SOCK_CLOEXEC, 0);
    if (fd < 0) {
      continue;
    }
    const bool connected =
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    if (connected) {
      return true;
    }
  }
  return false;
}

}  // namespace

LogDestination chooseLogDestination(const char* mode, const LogSockets& sockets) {
  if (mode && std::strcmp(mode, "stderr") == 0) {
    return LogDestination::kStandardError;
  }
  if (acceptsConnections(sockets.syslog)) {
    return LogDestination::kSyslog;
  }
  if (acceptsConnections(sockets.journal)) {
    return LogDestination::kJournal;
  }
  return LogDestination::kStandardError;
}

bool loggingIsOff(const char* mode) {
  return mode && std::strcmp(mode, "off") == 0;
}

}  // namespace platform
