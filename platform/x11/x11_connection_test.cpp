/*
 * Checks that opening a connection gives null and logs the expected reason for several mixes of
 * display, Wayland and session type. One loop walks a table: each row sets the three variables,
 * starts a log capture, then opens the connection.
 */
#include "platform/x11/x11_connection.h"

#include <gtest/gtest.h>

#include "platform/base/log_capture.h"
#include "platform/desktop/test_support/scoped_environment.h"

namespace platform {
namespace {

TEST(X11ConnectionTest, NoConnectionWhereAGlobalGrabIsImpossible) {
  struct Case {
    const char* display;
    const char* wayland_display;
    const char* session_type;
    const char* logged;
  };
  const Case cases[] = {
      {nullptr, nullptr, nullptr, "[x11] no X display ($DISPLAY is not set)"},
      {nullptr, "wayland-0", nullptr, "[x11] Wayland session without XWayland"},
      {nullptr, nullptr, "wayland", "[x11] Wayland session without XWayland"},
      {":9999", "wayland-0", nullptr, "[x11] cannot open X display :9999"},
      {":9999", nullptr, "x11", "[x11] cannot open X display :9999"},
  };
  for (const Case& c : cases) {
    testing::ScopedEnvironment environment;
    // A null table entry removes the variable, so a value inherited from the tester's own session
    // cannot decide the outcome.
    auto set = [&](const char* name, const char* value) {
      value ? environment.set(name, value) : environment.unset(name);
    };
    set("DISPLAY", c.display);
    set("WAYLAND_DISPLAY", c.wayland_display);
    set("XDG_SESSION_TYPE", c.session_type);
    LogCapture log;
    EXPECT_EQ(X11Connection::open(), nullptr) << c.logged;
    EXPECT_TRUE(log.contains(c.logged)) << c.logged;
  }
}

}  // namespace
}  // namespace platform
