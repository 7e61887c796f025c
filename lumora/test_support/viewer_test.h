#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "lumora/test_support/image_server.h"
#include "lumora/test_support/test_environment.h"
#include "platform/base/log_capture.h"
#include "platform/ui/test_support/virtual_time.h"

namespace lumora {
class LumoraWindowController;
}

namespace lumora::test {

// Base of the viewer's tests: the built resource bundle, a loopback image server and the host's
// callbacks as the controller reports them.
class ViewerTest : public testing::Test {
 protected:
  struct Callback {
    int command;
    std::string data;
    size_t length;
  };

  void SetUp() override;
  void TearDown() override;

  // {"c_index": c_index, "pics": [{"o_url": server/img/NAME, ...}]}.
  nlohmann::json imageList(const std::vector<std::string>& names, int c_index = 0) const;
  // Opens the viewer as the host does and waits for its window.
  LumoraWindowController* open(const nlohmann::json& list, const std::string& cookie = "sid=abc");
  // Iterates the main loop until `done` or `timeout_ms`.
  static bool waitFor(const std::function<bool()>& done, int timeout_ms = 10000);
  // Waits until every record of the open viewer has finished loading.
  bool waitForAllLoaded(int timeout_ms = 20000);

  static std::vector<Callback>& callbacks();
  // The clock of every one-shot timer of the binary (the HUD, the auto-hide, the wait for the
  // first picture), installed before the first viewer: the viewer outlives each test in its
  // singleton, so the clock lives as long as the process.
  static ui::test::VirtualTime& clock();

  ImageServer& server_ = TestEnvironment::get().server();
  platform::LogCapture log_;
};

}  // namespace lumora::test
