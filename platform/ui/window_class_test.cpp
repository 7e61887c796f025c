/*
 * Checks the naming rule on fixed names, then the choice between setting and program name, using
 * settings built in the test so the machine's own do not matter.
 */
#include "platform/ui/window_class.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace ui {
namespace {

TEST(WindowClassTest, InstanceIsTheNameAndClassCapitalisesIt) {
  const struct {
    const char* name;
    WindowClass expected;
  } cases[] = {
      {"zelk-browser", {"zelk-browser", "Zelk-browser"}},
      {"Browser", {"Browser", "Browser"}},
      {"x", {"x", "X"}},
      {"", {"", ""}},
  };
  // The empty name matters because it has no first letter to raise; "Browser" shows that a capital
  // is left alone.
  for (const auto& c : cases) {
    EXPECT_EQ(windowClassFor(c.name), c.expected) << c.name;
  }
}

TEST(WindowClassTest, HostClassIsTheProgramsNameUnlessTheSettingNamesOne) {
  const auto defaults = platform::Settings::fromOverrides(platform::Json::object());
  EXPECT_EQ(hostWindowClass(defaults), windowClassFor(program_invocation_short_name));
  const auto named = platform::Settings::fromOverrides({{"windowClassName", "zelk-browser"}});
  EXPECT_EQ(hostWindowClass(named), (WindowClass{"zelk-browser", "Zelk-browser"}));
}

}  // namespace
}  // namespace ui
