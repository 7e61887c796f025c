/*
 * Starts a dbus-daemon and keeps its first output line holding a colon as the address, which stays
 * empty after ten seconds without one.
 */
#include "tests/support/private_session_bus.h"

#include <chrono>

namespace test_support {

PrivateSessionBus::PrivateSessionBus()
    : daemon_(std::make_unique<ChildProcess>(
          "dbus-daemon",
          std::vector<std::string>{"--session", "--nofork", "--nopidfile", "--print-address=1"})) {
  address_ = daemon_->waitForLine(
      [](const std::string& line) { return line.find(':') != std::string::npos; },
      std::chrono::seconds(10));
}

}  // namespace test_support
