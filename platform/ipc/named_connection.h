#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/base/json_reader.h"

namespace platform {

// A root object published under a well-known name on the user's session bus, whose methods a
// peer calls with one dictionary argument (strings, booleans, numbers, nested dictionaries and
// lists), and the means to call the root object a peer published. Calls carry no answer.
// Served on the thread that publishes it: calls arrive there, in order. Only processes of the
// same user reach the session bus.
class NamedConnection {
 public:
  using Method = std::function<void(const Json& dictionary)>;

  // A connection of its own to the session bus, with the root object's methods; nothing is
  // published yet. Create, publish, use and destroy it on one thread that runs a Qt event loop.
  explicit NamedConnection(std::map<std::string, Method> methods);
  ~NamedConnection();
  NamedConnection(const NamedConnection&) = delete;
  NamedConnection& operator=(const NamedConnection&) = delete;

  // Publishes the root object under `name`; false (logged) when the bus cannot be reached or
  // another process holds the name.
  bool registerName(const std::string& name);
  // Published, and the bus still there.
  bool isValid() const;
  // Withdraws the name and the root object; later calls of the peer reach nothing.
  void invalidate();

  // Calls `method` of the root object published as `peer`, without waiting; false when the bus
  // cannot be reached. A peer that is not there is not an error: the call is lost. Any thread.
  static bool callRootObject(const std::string& peer,
                             const std::string& method,
                             const Json& dictionary = Json::object());

 private:
  class RootObject;

  std::string connection_name_;
  std::string name_;
  std::unique_ptr<RootObject> root_;
  std::atomic<bool> valid_{false};
};

}  // namespace platform
