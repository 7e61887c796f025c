#pragma once

#include <memory>
#include <string>

#include "tests/support/child_process.h"

namespace test_support {

// A session bus of its own for one test (dbus-daemon --session), so that what the test
// registers there (a tray watcher) meets nothing of the other tests on the shared bus. It ends
// when this object goes.
class PrivateSessionBus {
 public:
  PrivateSessionBus();

  bool ready() const { return !address_.empty(); }
  const std::string& address() const { return address_; }

 private:
  std::unique_ptr<ChildProcess> daemon_;
  std::string address_;
};

}  // namespace test_support
