#pragma once

#include <glib.h>
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace platform {

// A named port other processes of this user send messages to: a listening SOCK_SEQPACKET socket
// named after the port (see messagePortPath). The callout runs on the main loop (the default GLib
// context), once per message, in arrival order per sender. Connections from another user's
// processes are refused and logged; oversized and malformed messages are refused, and the
// connection stays usable. A socket file left by a crashed owner is taken over; a port whose
// owner still listens is not. Main thread only.
class LocalMessagePort {
 public:
  // Returns the reply for a request that asks for one; no value sends none.
  using Callout =
      std::function<std::optional<std::string>(int32_t message_id, const std::string& data)>;

  // Null (logged) when the name is taken by a live port or the socket cannot be opened.
  static std::unique_ptr<LocalMessagePort> create(const std::string& name, Callout callout);

  ~LocalMessagePort();
  LocalMessagePort(const LocalMessagePort&) = delete;
  LocalMessagePort& operator=(const LocalMessagePort&) = delete;

 private:
  LocalMessagePort(std::string name, std::string path, int listen_fd, Callout callout);

  static gboolean onListenReady(gint fd, GIOCondition condition, gpointer self);
  static gboolean onConnectionReady(gint fd, GIOCondition condition, gpointer self);
  void acceptConnection();
  // False when the connection has ended and was closed.
  bool readMessage(int fd);
  void closeConnection(int fd);

  std::string name_;
  std::string path_;
  int listen_fd_ = -1;
  ino_t socket_inode_ = 0;
  guint listen_source_ = 0;
  std::map<int, guint> connections_;  // fd -> GLib source
  Callout callout_;
  // Cleared on destruction, so that a callout that ends the port is noticed after it returns.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace platform
