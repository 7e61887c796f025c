/*
 * Drives the process-wide controller through setCookie and cookie() to pin down which stored texts
 * lose their header name.
 */
#include "lumora/host/lumora_controller.h"

#include <gtest/gtest.h>

#include "platform/base/secret_mask.h"

namespace lumora {
namespace {

TEST(LumoraControllerTest, CookieLosesOnlyAnExactLeadingHeaderName) {
  struct Case {
    const char* stored;
    const char* given;
  };
  // A match needs this exact case, the space after the colon and position 0, and is cut once:
  // "Cookie: Cookie: sid" gives "Cookie: sid".
  const Case cases[] = {
      {"Cookie: sid=abc", "sid=abc"},           {"Cookie: ", ""},
      {"Cookie:sid=abc", "Cookie:sid=abc"},     {"cookie: sid=abc", "cookie: sid=abc"},
      {" Cookie: sid=abc", " Cookie: sid=abc"}, {"sid=abc; Cookie: x", "sid=abc; Cookie: x"},
      {"Cookie: Cookie: sid", "Cookie: sid"},   {"", ""},
  };
  LumoraController& controller = LumoraController::getInstance();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    controller.setCookie(c.stored);
    EXPECT_EQ(controller.cookie(), c.given);
    platform::unregisterSecret(c.stored);  // these texts must not mask other tests' log lines
  }
  // The controller outlives this test, so its last cookie is cleared.
  controller.setCookie("");
}

}  // namespace
}  // namespace lumora
