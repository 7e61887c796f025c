/*
 * Runs readHelperMessage over a table of inputs, checking both fields each time, since the log
 * text must be filled even when no function is found.
 */
#include "trellis/base/helper_message.h"

#include <gtest/gtest.h>

namespace trellis {
namespace {

TEST(HelperMessageTest, TheFunctionIsTheTextUnderItsKeyAndTheLogShowsTheJson) {
  struct Case {
    const char* data;
    const char* function;
    const char* shown;
  };
  // The log text is the parsed value written anew: spaces go, and "extra" comes before "function"
  // although it was sent after it.
  const Case cases[] = {
      {R"({ "function" : "activeMsgBox" })", "activeMsgBox", R"({"function":"activeMsgBox"})"},
      {R"({"function":"videoPlayerLoaded","extra":[1]})", "videoPlayerLoaded",
       R"({"extra":[1],"function":"videoPlayerLoaded"})"},
      {R"({"function":5})", "", R"({"function":5})"},
      {R"({"other":"msgBoxExit"})", "", R"({"other":"msgBoxExit"})"},
      {R"(["function","msgBoxExit"])", "", R"(["function","msgBoxExit"])"},
      {"junk", "", "(null)"},
      {"", "", "(null)"},
  };
  for (const Case& c : cases) {
    const HelperMessage message = readHelperMessage(c.data);
    EXPECT_EQ(message.function, c.function) << c.data;
    EXPECT_EQ(message.shown, c.shown) << c.data;
  }
}

}  // namespace
}  // namespace trellis
