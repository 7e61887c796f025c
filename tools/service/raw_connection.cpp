#include "tools/service/raw_connection.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

namespace {

int portOf(const sockaddr_in& address) {
  return ntohs(address.sin_port);
}

// The socket of this process whose ends are the two ports: the request's connection. The library
// does not hand its socket to routes, but a connection's ports name it uniquely while it is open.
int findSocket(int local_port, int remote_port) {
  DIR* fds = opendir("/proc/self/fd");
  if (!fds) {
    return -1;
  }
  int found = -1;
  while (const dirent* entry = readdir(fds)) {
    char* end = nullptr;
    const long fd = std::strtol(entry->d_name, &end, 10);
    if (end == entry->d_name || *end != '\0') {
      continue;
    }
    sockaddr_in local{};
    sockaddr_in peer{};
    socklen_t local_length = sizeof(local);
    socklen_t peer_length = sizeof(peer);
    if (getsockname(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&local), &local_length) ==
            0 &&
        getpeername(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&peer), &peer_length) == 0 &&
        local.sin_family == AF_INET && portOf(local) == local_port && portOf(peer) == remote_port) {
      found = static_cast<int>(fd);
      break;
    }
  }
  closedir(fds);
  return found;
}

}  // namespace

RawConnection::RawConnection(const httplib::Request& request) {
  if (request.ssl) {
    // The library keeps the session const for routes; this object now owns its writes.
    ssl_ = const_cast<SSL*>(request.ssl);
    fd_ = SSL_get_fd(ssl_);
  } else {
    fd_ = findSocket(request.local_port, request.remote_port);
  }
}

bool RawConnection::write(std::string_view bytes) {
  while (valid() && !bytes.empty()) {
    const int chunk = static_cast<int>(std::min<size_t>(bytes.size(), 1 << 20));
    const ssize_t n = ssl_ ? SSL_write(ssl_, bytes.data(), chunk)
                           : ::send(fd_, bytes.data(), chunk, MSG_NOSIGNAL);
    if (n <= 0) {
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return valid();
}

void RawConnection::hold(std::chrono::milliseconds duration) const {
  const auto until = std::chrono::steady_clock::now() + duration;
  while (valid() && std::chrono::steady_clock::now() < until) {
    // A client that has gone shows as a hang-up, even with its last bytes still unread.
    pollfd watched{fd_, POLLRDHUP, 0};
    if (poll(&watched, 1, 50) > 0 && (watched.revents & (POLLRDHUP | POLLHUP | POLLERR))) {
      return;
    }
  }
}

void RawConnection::close() {
  if (valid()) {
    ::shutdown(fd_, SHUT_RDWR);
  }
}
