#include "gesture_agent/actions/script_runner.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace gesture {
namespace {

// The engine module of this build; the tests' program is not beside it.
ScriptRunner runner(std::chrono::milliseconds limit = std::chrono::seconds(30)) {
  return ScriptRunner(limit, STROKELY_SCRIPT_ENGINE);
}

struct ScriptCase {
  const char* source;
  bool failed;
  const char* value_or_message;  // the value when it ran, the message when it failed
  const char* error_name;        // in the details of a failure
};

class ScriptRunnerTest : public testing::TestWithParam<ScriptCase> {};

TEST_P(ScriptRunnerTest, ReportsValueOrError) {
  const ScriptCase& c = GetParam();
  const ScriptResult result = runner().run(c.source);
  EXPECT_EQ(result.failed, c.failed) << c.source;
  if (c.failed) {
    EXPECT_EQ(result.error_message, c.value_or_message) << c.source;
    EXPECT_NE(result.error_details.find(c.error_name), std::string::npos) << result.error_details;
  } else {
    EXPECT_EQ(result.value, c.value_or_message) << c.source;
    EXPECT_TRUE(result.error_message.empty());
  }
}

// A script's value is that of its last expression, hence "done" after the console call and
// "undefined" for empty source.
INSTANTIATE_TEST_SUITE_P(
    Scripts,
    ScriptRunnerTest,
    testing::Values(ScriptCase{"1 + 1", false, "2", ""},
                    ScriptCase{"", false, "undefined", ""},
                    ScriptCase{"console.log('from a gesture'); 'done'", false, "done", ""},
                    ScriptCase{"throw new Error('boom')", true, "boom", "Error"},
                    ScriptCase{"throw 'plain text'", true, "plain text", ""},
                    ScriptCase{"noSuchFunction()", true, "noSuchFunction is not defined",
                               "ReferenceError"}));

TEST(ScriptRunnerCompileTest, SyntaxErrorIsAFailureWithAMessage) {
  const ScriptResult result = runner().run("var = ;");
  EXPECT_TRUE(result.failed);
  EXPECT_FALSE(result.error_message.empty());
  EXPECT_NE(result.error_details.find("SyntaxError"), std::string::npos) << result.error_details;
}

TEST(ScriptRunnerCompileTest, RunsDoNotShareGlobals) {
  const ScriptRunner scripts = runner();
  EXPECT_FALSE(scripts.run("var shared = 1; shared").failed);
  EXPECT_TRUE(scripts.run("shared").failed);
}

// A script that never ends is stopped at the limit and reported like any failing script; the
// runner is ready for the next one.
TEST(ScriptRunnerTimeLimitTest, EndlessScriptIsStoppedAtTheLimit) {
  const ScriptRunner scripts = runner(std::chrono::milliseconds(200));
  for (const char* endless :
       {"while (true) {}", "for (;;) { Math.sqrt(2); }", "function f() { while (true) {} } f()"}) {
    const ScriptResult result = scripts.run(endless);
    EXPECT_TRUE(result.failed) << endless;
    EXPECT_EQ(result.error_message, "the script ran longer than 200 ms and was stopped");
    EXPECT_NE(result.error_details.find("TimeLimit"), std::string::npos) << result.error_details;
  }
  const ScriptResult next = scripts.run("6 * 7");
  EXPECT_FALSE(next.failed);
  EXPECT_EQ(next.value, "42");
}

// A limit of zero is no limit, not an instant stop.
TEST(ScriptRunnerTimeLimitTest, ZeroLimitStopsNothing) {
  const ScriptResult result = runner(std::chrono::milliseconds(0))
                                  .run("let n = 0; for (let i = 0; i < 1e6; ++i) n += i; n");
  EXPECT_FALSE(result.failed) << result.error_message;
  EXPECT_EQ(result.value, "499999500000");
}

// Without a usable engine module every run fails with the reason, and nothing crashes: a module
// that is not there, a file that is no library, a library without the engine's entry.
TEST(ScriptRunnerEngineTest, UnusableModuleFailsEachRunWithTheReason) {
  const std::string not_a_library = testing::TempDir() + "/not_a_module.so";
  std::ofstream(not_a_library) << "not a shared object";
  for (const std::string& module : {std::string("/nonexistent/strokely_script_engine.so"),
                                    not_a_library, std::string("libz.so.1")}) {
    const ScriptRunner scripts(std::chrono::seconds(1), module);
    for (int run = 0; run < 2; ++run) {
      const ScriptResult result = scripts.run("1 + 1");
      EXPECT_TRUE(result.failed) << module;
      EXPECT_EQ(result.error_message, "the script engine could not be loaded") << module;
      EXPECT_NE(result.error_details.find("EngineUnavailable"), std::string::npos)
          << result.error_details;
      EXPECT_TRUE(result.value.empty()) << module;
    }
  }
  std::remove(not_a_library.c_str());
}

// Unless told otherwise the runner loads the module beside the running program: the tests'
// program has none beside it, and the failure names that place.
TEST(ScriptRunnerEngineTest, LooksBesideTheRunningProgramByDefault) {
  const std::string beside =
      (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "strokely_script_engine.so")
          .string();
  ASSERT_FALSE(std::filesystem::exists(beside));
  const ScriptResult result = ScriptRunner(std::chrono::seconds(1)).run("1 + 1");
  EXPECT_TRUE(result.failed);
  EXPECT_NE(result.error_details.find(beside), std::string::npos) << result.error_details;
}

}  // namespace
}  // namespace gesture
