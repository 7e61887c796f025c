/*
 * Connects a datagram socket once, in the constructor, and sends each line through it as one
 * journal entry. A failed setup leaves fd_ at -1, and send then returns false without
 * reconnecting.
 */
#include "platform/base/journal_socket.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace platform {

JournalSocket::JournalSocket(std::string path, std::string identifier)
    : identifier_(std::move(identifier)) {
  sockaddr_un address{};
  // The path must leave room for its terminating NUL, which is copied too.
  if (path.size() >= sizeof address.sun_path) {
    return;
  }
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  fd_ = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd_ >= 0 &&
      ::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

JournalSocket::~JournalSocket() {
  if (fd_ >= 0) {
    ::close(fd_);
  }
}

bool JournalSocket::send(const std::string& line) {
  if (fd_ < 0) {
    return false;
  }
  // The native protocol's simple form: one KEY=value per line; values hold no line break.
  const std::string entry = "PRIORITY=5\nSYSLOG_IDENTIFIER=" + identifier_ +
                            "\nSYSLOG_PID=" + std::to_string(::getpid()) + "\nMESSAGE=" + line +
                            "\n";
  // MSG_NOSIGNAL turns a broken connection into an error return instead of a SIGPIPE that could
  // end the process.
  return ::send(fd_, entry.data(), entry.size(), MSG_NOSIGNAL) ==
         static_cast<ssize_t>(entry.size());
}

}  // namespace platform
