/*
 * Serves a named port from GLib sources on the main loop. The create function finds the path,
 * binds and listens; the constructor then watches the listening socket, and an accepted connection
 * gets a source of its own. A readable connection has one packet read, decoded and passed to the
 * callout, and a requested reply goes back over the same descriptor. The map connections_ ties
 * descriptors to sources, and alive_ tells the functions still on the stack that the callout has
 * destroyed the port.
 */
#include "platform/ipc/local_message_port.h"

#include <glib-unix.h>
#include <glib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/base/log.h"
#include "platform/ipc/message_port_path.h"
#include "platform/ipc/message_port_socket.h"

namespace platform {
namespace {

int newSocket() {
  // SOCK_SEQPACKET keeps message boundaries, so one recv yields one whole message. Non-blocking,
  // so that an accept with nothing left to accept cannot stall the main loop.
  return socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
}

bool bindTo(int fd, const std::string& path) {
  const sockaddr_un address = messagePortAddress(path);
  return bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
}

// Whether a process still listens on the socket file.
bool someoneListens(const std::string& path) {
  const int probe = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
  if (probe < 0) {
    return true;  // unknown: leave the file alone
  }
  const sockaddr_un address = messagePortAddress(path);
  const bool connected =
      connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
  // Saved first, because close may overwrite errno.
  const int error = errno;
  close(probe);
  // Only a refused connection or a missing file shows that nobody listens. Any other error, such
  // as EACCES, counts as in use, so the file stays.
  return connected || (error != ECONNREFUSED && error != ENOENT);
}

// Binds, taking the name over from a socket file that nobody listens on any more.
bool bindTakingOverStale(int fd, const std::string& path) {
  if (bindTo(fd, path)) {
    return true;
  }
  // A socket file outlives the process that bound it, so this error alone does not tell a live
  // port from a leftover one.
  if (errno != EADDRINUSE) {
    logf("[MessagePort] cannot bind %s: %s", path.c_str(), std::strerror(errno));
    return false;
  }
  struct stat info {};
  // lstat does not follow a symbolic link, so a link under this name counts as no socket and is
  // left alone.
  if (lstat(path.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode)) {
    logf("[MessagePort] %s exists and is not a socket", path.c_str());
    return false;
  }
  if (someoneListens(path)) {
    logf("[MessagePort] port %s is in use by a running process", path.c_str());
    return false;
  }
  logf("[MessagePort] taking over the stale port %s", path.c_str());
  // bind does not reuse an existing file, even a dead one, so it has to go first.
  unlink(path.c_str());
  if (!bindTo(fd, path)) {
    logf("[MessagePort] cannot bind %s: %s", path.c_str(), std::strerror(errno));
    return false;
  }
  return true;
}

}  // namespace

std::unique_ptr<LocalMessagePort> LocalMessagePort::create(const std::string& name,
                                                           Callout callout) {
  const std::optional<std::string> path = messagePortPath(name);
  if (!path) {
    return nullptr;
  }
  const int fd = newSocket();
  if (fd < 0) {
    logf("[MessagePort] cannot open a socket for %s: %s", name.c_str(), std::strerror(errno));
    return nullptr;
  }
  // The descriptor has no owner until the port object exists, so failure must close it here. Later
  // the destructor does.
  if (!bindTakingOverStale(fd, *path) || listen(fd, SOMAXCONN) != 0) {
    close(fd);
    return nullptr;
  }
  return std::unique_ptr<LocalMessagePort>(
      new LocalMessagePort(name, *path, fd, std::move(callout)));
}

LocalMessagePort::LocalMessagePort(std::string name,
                                   std::string path,
                                   int listen_fd,
                                   Callout callout)
    : name_(std::move(name)),
      path_(std::move(path)),
      listen_fd_(listen_fd),
      callout_(std::move(callout)) {
  struct stat info {};
  // The inode lets the destructor tell the file bound here from one that a successor has put at
  // the same path.
  if (stat(path_.c_str(), &info) == 0) {
    socket_inode_ = info.st_ino;
  }
  listen_source_ = g_unix_fd_add(listen_fd_, G_IO_IN, &LocalMessagePort::onListenReady, this);
}

LocalMessagePort::~LocalMessagePort() {
  *alive_ = false;
  for (const auto& [fd, source] : connections_) {
    // The source goes before the descriptor, or GLib would go on polling a closed number that the
    // process may reuse.
    g_source_remove(source);
    close(fd);
  }
  g_source_remove(listen_source_);
  close(listen_fd_);
  // Only our own socket file: a successor may already have taken the name over.
  struct stat info {};
  if (stat(path_.c_str(), &info) == 0 && info.st_ino == socket_inode_) {
    unlink(path_.c_str());
  }
}

gboolean LocalMessagePort::onListenReady(gint, GIOCondition, gpointer self) {
  static_cast<LocalMessagePort*>(self)->acceptConnection();
  return G_SOURCE_CONTINUE;
}

gboolean LocalMessagePort::onConnectionReady(gint fd, GIOCondition condition, gpointer self) {
  auto* port = static_cast<LocalMessagePort*>(self);
  // Input comes before hang-up: a sender that writes and closes at once raises both, and its
  // queued packets are still read, one per call, until recv returns 0.
  if (condition & G_IO_IN) {
    // A copy of the pointer, since the callout inside readMessage may delete the port and its
    // members with it.
    const std::shared_ptr<bool> alive = port->alive_;
    const bool open = port->readMessage(fd);
    if (!*alive) {
      return G_SOURCE_REMOVE;  // the destructor has closed everything
    }
    if (open) {
      return G_SOURCE_CONTINUE;
    }
  }
  // Closes the descriptor and forgets it; the source itself is removed by the return value below.
  port->closeConnection(fd);
  return G_SOURCE_REMOVE;
}

void LocalMessagePort::acceptConnection() {
  const int fd = accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
  if (fd < 0) {
    return;
  }
  const std::optional<uid_t> uid = socketPeerUid(fd);
  // A peer whose user cannot be determined is refused as well, and logged as -1.
  if (!uid || *uid != geteuid()) {
    logf("[MessagePort] %s refused a connection from user %ld", name_.c_str(),
         uid ? static_cast<long>(*uid) : -1L);
    close(fd);
    return;
  }
  connections_[fd] = g_unix_fd_add(fd, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR),
                                   &LocalMessagePort::onConnectionReady, this);
}

bool LocalMessagePort::readMessage(int fd) {
  std::vector<char> buffer(kMaxMessagePortPacketSize);
  // With MSG_TRUNC recv returns the packet's real length even when the buffer holds less, which is
  // how the check below notices an oversized one.
  const ssize_t length = recv(fd, buffer.data(), buffer.size(), MSG_DONTWAIT | MSG_TRUNC);
  if (length < 0) {
    // Nothing to read yet or an interrupted call keeps the connection; any other error ends it.
    return errno == EAGAIN || errno == EINTR;
  }
  if (length == 0) {
    return false;  // the sender closed its end
  }
  if (static_cast<size_t>(length) > buffer.size()) {
    logf("[MessagePort] %s refused a message of %zd bytes (at most %zu)", name_.c_str(), length,
         kMaxMessagePortDataSize);
    // recv has already discarded the rest of the packet, so the next read starts at the next
    // message.
    return true;
  }
  const std::optional<MessagePortPacket> packet =
      decodeMessagePortPacket(std::string_view(buffer.data(), static_cast<size_t>(length)));
  // This end takes requests only, so a well-formed reply is refused too.
  if (!packet || packet->is_reply) {
    logf("[MessagePort] %s refused a malformed message of %zd bytes", name_.c_str(), length);
    return true;
  }
  const std::shared_ptr<bool> alive = alive_;
  std::optional<std::string> reply = callout_(packet->message_id, packet->data);
  // The flag is tested first: once the port is gone, fd is closed and name_ no longer exists.
  if (*alive && packet->wants_reply && reply) {
    const std::string record = encodeMessagePortPacket(
        {.message_id = packet->message_id, .is_reply = true, .data = std::move(*reply)});
    // A full socket buffer fails at once instead of blocking the main loop, and MSG_NOSIGNAL turns
    // a vanished sender into an error rather than SIGPIPE. The connection stays open either way.
    if (record.size() > kMaxMessagePortPacketSize ||
        send(fd, record.data(), record.size(), MSG_DONTWAIT | MSG_NOSIGNAL) < 0) {
      logf("[MessagePort] %s could not send its reply", name_.c_str());
    }
  }
  return true;
}

void LocalMessagePort::closeConnection(int fd) {
  if (auto found = connections_.find(fd); found != connections_.end()) {
    connections_.erase(found);
    close(fd);
  }
}

}  // namespace platform
