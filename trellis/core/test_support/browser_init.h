#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/base/main_thread.h"
#include "trellis/core/controller.h"

namespace trellis::test {

// OnInit as the host calls it, with the built resource bundle and a browser version; returns
// once the settings queue has parsed it.
inline void initWithBrowserVersion(const std::string& version, int deadline_ms = 20000) {
  const char* bundle = std::getenv("TRELLIS_RESOURCES");
  ASSERT_TRUE(bundle) << "TRELLIS_RESOURCES names no bundle (ctest sets it)";
  Controller::getInstance().OnInit(R"({"resource_bundle_path":")" + std::string(bundle) +
                                   R"(","browser_version":")" + version + "\"}");
  ASSERT_TRUE(platform::runMainLoopUntil(
      [&] {
        const GlobalInfo* info = Controller::getInstance().global_info_();
        return info && info->browser_version_() == version;
      },
      deadline_ms));
}

// OnInit naming the resource bundle at `path`; returns once the settings queue has parsed it.
inline void initWithBundle(const std::string& path, int deadline_ms = 5000) {
  Controller::getInstance().OnInit(R"({"resource_bundle_path":")" + path + R"("})");
  ASSERT_TRUE(platform::runMainLoopUntil(
      [&] {
        const GlobalInfo* info = Controller::getInstance().global_info_();
        return info && info->resource_bundle_path_() == path;
      },
      deadline_ms));
}

}  // namespace trellis::test
