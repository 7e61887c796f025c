#pragma once

#include <string>

#include "lumora/test_support/image_server.h"
#include "platform/ui/test_support/virtual_time.h"

namespace lumora::test {

// What every viewer test of one binary shares: a loopback picture server over HTTPS (the viewer
// turns every "http://" address into "https://") with a certificate made for the run, and the
// settings file that trusts it and points the service hosts at it. Settings are read once per
// process, so the server lives as long as it does.
class TestEnvironment {
 public:
  static TestEnvironment& get();

  ImageServer& server() { return *server_; }
  // The clock of every one-shot timer of the binary (the HUD, the auto-hide): the viewer outlives
  // each test in its singleton, so the clock lives as long as the process.
  ui::test::VirtualTime& clock() { return clock_; }
  const std::string& folder() const { return folder_; }

 private:
  TestEnvironment();

  std::string folder_;
  std::unique_ptr<ImageServer> server_;
  ui::test::VirtualTime clock_;
};

}  // namespace lumora::test
