/*
 * Changes the locale and environment inside a HostProcessState's scope, then checks that leaving
 * it undoes a changed, a removed and an added variable.
 */
#include "platform/ui/host_process_state.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

namespace ui {
namespace {

std::string variable(const char* name) {
  const char* value = std::getenv(name);
  // The marker tells an unset variable from one set to an empty string.
  return value ? value : "(unset)";
}

TEST(HostProcessStateTest, PutsLocaleAndEnvironmentBackAsTheyWere) {
  const std::string locale = std::setlocale(LC_ALL, nullptr);
  setenv("HOST_STATE_KEPT", "kept", 1);
  setenv("HOST_STATE_CHANGED", "before", 1);
  setenv("HOST_STATE_TAKEN", "taken", 1);
  unsetenv("HOST_STATE_ADDED");
  {
    const HostProcessState state;
    // Changing one category is enough to alter the LC_ALL string, which describes them all, so the
    // comparison below would notice it.
    ASSERT_TRUE(std::setlocale(LC_NUMERIC, "C.UTF-8"));
    setenv("HOST_STATE_CHANGED", "after", 1);
    unsetenv("HOST_STATE_TAKEN");
    setenv("HOST_STATE_ADDED", "added", 1);
  }
  EXPECT_EQ(std::setlocale(LC_ALL, nullptr), locale);
  EXPECT_EQ(variable("HOST_STATE_KEPT"), "kept");
  EXPECT_EQ(variable("HOST_STATE_CHANGED"), "before");
  EXPECT_EQ(variable("HOST_STATE_TAKEN"), "taken");
  EXPECT_EQ(variable("HOST_STATE_ADDED"), "(unset)");
  for (const char* name : {"HOST_STATE_KEPT", "HOST_STATE_CHANGED", "HOST_STATE_TAKEN"}) {
    unsetenv(name);
  }
}

}  // namespace
}  // namespace ui
