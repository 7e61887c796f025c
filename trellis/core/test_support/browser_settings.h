#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/base/main_thread.h"
#include "trellis/core/controller.h"

namespace trellis::test {

inline constexpr int kDeadlineMs = 20000;

// The settings of OnInit as a browser gives them: the bundle the test binary was given
// (TRELLIS_RESOURCES) and the browser `version`; returns once they are in place.
inline void useBrowserVersion(const std::string& version) {
  const char* bundle = std::getenv("TRELLIS_RESOURCES");
  ASSERT_TRUE(bundle) << "TRELLIS_RESOURCES names no bundle (ctest sets it)";
  Controller::getInstance().OnInit(R"({"resource_bundle_path":")" + std::string(bundle) +
                                   R"(","browser_version":")" + version + "\"}");
  ASSERT_TRUE(platform::runMainLoopUntil(
      [&] {
        const GlobalInfo* info = Controller::getInstance().global_info_();
        return info && info->browser_version_() == version;
      },
      kDeadlineMs));
}

}  // namespace trellis::test
