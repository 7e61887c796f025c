#pragma once

#include <memory>
#include <string>

#include "lumora/test_support/image_server.h"

namespace lumora::test {

// What every viewer test of one binary shares: a loopback picture server over HTTPS (the viewer
// turns every "http://" address into "https://") with a certificate made for the run, and the
// settings file that trusts it and points the service hosts at it. Settings are read once per
// process, so the server lives as long as it does.
class TestEnvironment {
 public:
  static TestEnvironment& get();

  ImageServer& server() { return *server_; }
  const std::string& folder() const { return folder_; }

 private:
  TestEnvironment();

  std::string folder_;
  std::unique_ptr<ImageServer> server_;
};

}  // namespace lumora::test
