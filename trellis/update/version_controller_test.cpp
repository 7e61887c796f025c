/*
 * Drives the controller through the window helpers and checks which window a request opens and
 * what the host gets asked. The fixture sets a fixed browser version before each test and resets
 * the windows after it.
 */
#include "trellis/update/version_controller.h"

#include <gtest/gtest.h>

#include "trellis/update/test_support/version_windows.h"

namespace trellis {
namespace {

using test::HostCalls;
using test::VersionWindows;

class VersionControllerTest : public testing::Test {
 protected:
  void SetUp() override { VersionWindows::useBrowserVersion(test::kBrowserVersion); }
  void TearDown() override { VersionWindows::reset(); }
};

TEST_F(VersionControllerTest, NewVersionFlagPicksTheWindow) {
  struct Case {
    const char* extra_param;
    bool update_window;
  };
  // Just the JSON value true and the number 1 open the update window. Empty or broken text, a top
  // level that is no object, and a flag given as 0, null or a string all lead to the about window.
  for (const Case& c :
       {Case{"", false}, Case{"{", false}, Case{"{}", false},
        Case{R"({"has_new_version":false})", false}, Case{R"({"has_new_version":0})", false},
        Case{R"({"has_new_version":"true"})", false}, Case{R"({"has_new_version":null})", false},
        Case{"true", false}, Case{R"({"has_new_version":true})", true},
        Case{R"({"has_new_version":1})", true}}) {
    VersionWindows::show(c.extra_param);
    EXPECT_EQ(VersionWindows::isVisible(VersionWindows::updateWindow()), c.update_window)
        << c.extra_param;
    EXPECT_EQ(VersionWindows::isVisible(VersionWindows::aboutWindow()), !c.update_window)
        << c.extra_param;
    // Resets within the loop, so that a window opened by one case cannot be taken for the next
    // one's.
    VersionWindows::reset();
  }
}

TEST_F(VersionControllerTest, UpdateWindowAsksForTheAddressOnce) {
  VersionWindows::show(R"({"has_new_version":true})");
  VersionWindows::show(R"({"has_new_version":true})");  // still checking: asks nothing more
  EXPECT_EQ(HostCalls::calls(), (std::vector<std::pair<int, std::string>>{{32, "1"}}));
  // Type 3 goes with the checking text expected on the next line; closing the window takes the
  // type back to 0.
  EXPECT_EQ(VersionWindows::updateView()->type(), 3);
  EXPECT_TRUE(VersionWindows::shows(VersionWindows::updateWindow(), "正在检查新版本..."));

  // Closed by its close button, the window starts a new check when shown again.
  VersionWindows::click(VersionWindows::updateWindow(), "close_button_normal.png");
  EXPECT_FALSE(VersionWindows::isVisible(VersionWindows::updateWindow()));
  EXPECT_EQ(VersionWindows::updateView()->type(), 0);
  VersionWindows::show(R"({"has_new_version":true})");
  // The record still holds the first question, so the total is two: one for the first two requests
  // together and one for this request.
  EXPECT_EQ(HostCalls::calls().size(), 2u);
}

}  // namespace
}  // namespace trellis
