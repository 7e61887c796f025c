#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/desktop/test_support/scoped_environment.h"

namespace trellis::test {

// A fresh, empty home folder named in HOME while the object lives, so that the installer a test
// downloads lands in a Downloads folder of its own. Removed, and HOME restored, at the end.
class FreshHome {
 public:
  explicit FreshHome(const std::string& name)
      : path_(std::filesystem::path(testing::TempDir()) /
              (name + "-" + std::to_string(getpid()) + "-" + std::to_string(++made_))) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
    environment_.set("HOME", path_.string());
  }
  ~FreshHome() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  FreshHome(const FreshHome&) = delete;
  FreshHome& operator=(const FreshHome&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path downloads() const { return path_ / "Downloads"; }

 private:
  std::filesystem::path path_;
  platform::testing::ScopedEnvironment environment_;
  static inline int made_ = 0;
};

}  // namespace trellis::test
