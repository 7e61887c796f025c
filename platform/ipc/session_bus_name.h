#pragma once

#include <string>

namespace platform {

// A well-known name owned on the user's session bus for the object's life, so that other
// processes of the session can tell that this one is there (and see when it goes). Main thread.
class SessionBusName {
 public:
  // Asks for `name` (reverse-DNS); logged when the bus cannot be reached or another process
  // owns it already.
  explicit SessionBusName(std::string name);
  ~SessionBusName();
  SessionBusName(const SessionBusName&) = delete;
  SessionBusName& operator=(const SessionBusName&) = delete;

  bool owned() const { return owned_; }

  // Whether any process owns `name` now.
  static bool hasOwner(const std::string& name);

 private:
  std::string name_;
  bool owned_ = false;
};

}  // namespace platform
