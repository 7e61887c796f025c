#include "tools/host/command_table.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tools/host/demo_script.h"

namespace {

// Runs each line through a table that knows one command and returns what the host printed.
std::string runLines(const std::vector<std::string>& lines, Args* echoed) {
  CommandTable table;
  table.add("echo", -1, "ARGS...", [echoed](const Args& args) { *echoed = args; });
  testing::internal::CaptureStdout();
  for (const auto& line : lines) {
    table.run(line);
  }
  return testing::internal::GetCapturedStdout();
}

TEST(CommandTableTest, CommentsAreFreeTextEvenWithQuotes) {
  Args echoed;
  const std::string printed = runLines(
      {"# the user's profile", "   # a \"half quote", "#", "", "   ", "echo 'a b' \"c\\td\" e"},
      &echoed);
  EXPECT_EQ(printed, "");
  EXPECT_EQ(echoed, (Args{"a b", "c\td", "e"}));
}

TEST(CommandTableTest, UnterminatedQuotesOutsideCommentsAreReported) {
  Args echoed;
  EXPECT_NE(runLines({"echo 'open"}, &echoed).find("unterminated ' quote"), std::string::npos);
  EXPECT_NE(runLines({"echo \"open"}, &echoed).find("unterminated \\\" quote"), std::string::npos);
  EXPECT_TRUE(echoed.empty());
}

// The demo's comments speak of the user's profile: none of them may print an error.
TEST(CommandTableTest, TheDemoCommentsPrintNothing) {
  std::istringstream script(kDemoScript);
  std::vector<std::string> comments;
  for (std::string line; std::getline(script, line);) {
    if (line.starts_with("#")) {
      comments.push_back(line);
    }
  }
  ASSERT_GT(comments.size(), 2u);
  Args echoed;
  EXPECT_EQ(runLines(comments, &echoed), "");
}

}  // namespace
