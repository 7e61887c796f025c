#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/desktop/test_support/scoped_environment.h"

namespace platform::testing {

// A runtime folder ($XDG_RUNTIME_DIR) of a test's own, so that its message ports meet no others;
// removed afterwards.
class ScopedRuntimeFolder {
 public:
  ScopedRuntimeFolder() {
    char pattern[] = "/tmp/runtime-test-XXXXXX";
    if (mkdtemp(pattern)) {
      path_ = pattern;
      environment_.set("XDG_RUNTIME_DIR", path_);
    }
  }
  ~ScopedRuntimeFolder() {
    std::error_code still_in_use;
    std::filesystem::remove_all(path_, still_in_use);
  }
  ScopedRuntimeFolder(const ScopedRuntimeFolder&) = delete;
  ScopedRuntimeFolder& operator=(const ScopedRuntimeFolder&) = delete;

  bool created() const { return !path_.empty(); }
  const std::string& path() const { return path_; }
  ScopedEnvironment& environment() { return environment_; }

 private:
  ScopedEnvironment environment_;
  std::string path_;
};

}  // namespace platform::testing
