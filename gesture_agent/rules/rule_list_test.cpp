/*
 * Drives RuleList and AppleScriptsList with gestures, stored blobs and direct edits, then compares
 * the resulting list and the calls kept by RecordingActionServices. One fixture starts with an
 * empty rule list and a derived one with the defaults. Failing actions are simulated by setting
 * the recorder's results before a gesture is handled. LogCapture objects are created before the
 * step whose log lines are checked. The last test exercises a script list alone, without rules.
 */
#include "gesture_agent/rules/rule_list.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "gesture_agent/rules/apple_scripts_list.h"
#include "gesture_agent/test_support/recording_action_services.h"
#include "platform/base/log_capture.h"
#include "platform/base/settings.h"
#include "platform/x11/key_event_poster.h"

namespace gesture {
namespace {

using platform::keys::kAltMask;
using platform::keys::kControlMask;
using platform::keys::kShiftMask;
using Shortcut = RecordingActionServices::Shortcut;

// An arbitrary name; the home-page test expects it back unchanged as the application to open.
constexpr char kBrowserName[] = "VaziVuveroz";

class RuleListTest : public testing::Test {
 protected:
  RuleListTest() : rules_(services_, scripts_) {}

  // Lists the directions in rule order. The default directions are all different, so one
  // comparison shows where each rule stands.
  std::vector<std::string> directions() const {
    std::vector<std::string> all;
    for (int i = 0; i < rules_.count(); ++i) {
      all.push_back(rules_.directionAtIndex(i));
    }
    return all;
  }

  // Declaration order matters: rules_ keeps references to the two members above it, so they are
  // constructed before it and destroyed after it.
  RecordingActionServices services_;
  AppleScriptsList scripts_;
  RuleList rules_;
};

// SetUp runs before each test, so changes made to the defaults by one test do not reach the next.
class DefaultRulesTest : public RuleListTest {
 protected:
  void SetUp() override { rules_.initData(kBrowserName); }
};

TEST_F(DefaultRulesTest, HoldsTheThirteenDefaultsInOrder) {
  EXPECT_EQ(directions(), (std::vector<std::string>{"R", "L", "UD", "DU", "DR", "DL", "U", "D",
                                                    "RU", "RD", "UL", "UR", "LDRDL"}));
  // Indices count from 0, so 5 is the DL rule and 12 the home-page rule that follows the table.
  EXPECT_EQ(rules_.noteAtIndex(5), "恢复上次关闭的标签");
  EXPECT_EQ(rules_.noteAtIndex(12), "打开Zelk生活");
  for (int i = 0; i < rules_.count(); ++i) {
    EXPECT_TRUE(rules_.enabledAtIndex(i)) << i;
  }
}

struct ShortcutCase {
  const char* gesture;
  uint32_t keysym;
  uint32_t modifiers;
};

// Combines the default rules with a parameter, so each gesture runs as its own test on a fresh
// list and a fresh recorder.
class DefaultShortcutTest : public DefaultRulesTest,
                            public testing::WithParamInterface<ShortcutCase> {};

TEST_P(DefaultShortcutTest, PostsTheBrowserShortcutOfThisDesktop) {
  const ShortcutCase& c = GetParam();
  EXPECT_TRUE(rules_.handleGesture(c.gesture));
  EXPECT_EQ(services_.shortcuts, (std::vector<Shortcut>{{c.keysym, c.modifiers}}));
  // The total count shows that the gesture caused no other action besides the one shortcut.
  EXPECT_EQ(services_.actionCount(), 1u);
}

// The expected keys are spelled out again here and not taken from the table in rule_list.cpp, so a
// change to a default shortcut has to be made in both places.
INSTANTIATE_TEST_SUITE_P(
    Gestures,
    DefaultShortcutTest,
    testing::Values(ShortcutCase{"R", platform::keys::kRight, kAltMask},
                    ShortcutCase{"L", platform::keys::kLeft, kAltMask},
                    ShortcutCase{"UD", platform::keys::kR, kControlMask},
                    ShortcutCase{"DU", platform::keys::kR, kControlMask},
                    ShortcutCase{"DR", platform::keys::kW, kControlMask},
                    ShortcutCase{"DL", platform::keys::kT, kControlMask | kShiftMask},
                    ShortcutCase{"U", platform::keys::kPageUp, 0},
                    ShortcutCase{"D", platform::keys::kPageDown, 0},
                    ShortcutCase{"RU", platform::keys::kHome, 0},
                    ShortcutCase{"RD", platform::keys::kEnd, 0},
                    ShortcutCase{"UL", platform::keys::kTab, kControlMask | kShiftMask},
                    // Control alone is posted as it stands.
                    ShortcutCase{"UR", platform::keys::kTab, kControlMask}));

TEST_F(DefaultRulesTest, UnmatchedOrMiscasedGestureRunsNothing) {
  // LD has the strokes of DL in the wrong order, the empty string is a plain click, "r" differs
  // from a rule only in case, and RLRLRL begins like a rule but must not match by its prefix.
  for (const char* gesture : {"LD", "", "r", "RLRLRL"}) {
    EXPECT_FALSE(rules_.handleGesture(gesture)) << gesture;
    EXPECT_EQ(rules_.suitedRuleWithGesture(gesture), -1) << gesture;
  }
  EXPECT_EQ(services_.actionCount(), 0u);
}

TEST_F(DefaultRulesTest, HomePageRuleOpensThePageWithTheBrowsersEntry) {
  const std::string home_page = platform::Settings::instance().text("kHomePageUrl");
  // With an empty setting the comparison below would hold without showing that an address was
  // passed on.
  ASSERT_FALSE(home_page.empty());

  EXPECT_TRUE(rules_.handleGesture("LDRDL"));

  using Open = std::pair<std::string, std::string>;
  EXPECT_EQ(services_.opens, (std::vector<Open>{{"VaziVuveroz", home_page}}));
  EXPECT_TRUE(services_.launches.empty()) << "no shell";
}

// A rule that could not do its job leaves the click to the browser: its context menu opens.
TEST_F(RuleListTest, ActionThatCannotBeCarriedOutIsNotHandled) {
  rules_.addTerminalRule("U", "echo hi", "up");
  rules_.addOpenPageRule("D", "Nobody", "https://www.example/", "down");
  platform::LogCapture log;
  // Both services now report failure, so handleGesture must pass false through for a command and
  // for a page.
  services_.start_result = false;
  services_.open_result = false;
  EXPECT_FALSE(rules_.handleGesture("U"));
  EXPECT_TRUE(log.contains("[Mouse Gesture]executeActionAtTerminal terminal is echo hi"));
  EXPECT_FALSE(rules_.handleGesture("D"));
  services_.start_result = true;
  services_.open_result = true;
  EXPECT_TRUE(rules_.handleGesture("U"));
  EXPECT_TRUE(rules_.handleGesture("D"));
  // The recorder keeps failed attempts too: one failed and one successful gesture make two entries
  // in each list.
  EXPECT_EQ(services_.launches.size(), 2u);
  EXPECT_EQ(services_.opens.size(), 2u);
}

// Both positions count from 0, and the target is the place in the list after the rule was taken
// out.
struct MoveCase {
  int from;
  int to;
  std::vector<std::string> expected;
};

TEST_F(DefaultRulesTest, MoveRuleFrom) {
  // Covers moves to the end, to the front, forward, backward, onto itself, past the end and from
  // outside the list. For 1 to 3, taking out L leaves DR at index 3, and L goes in before it,
  // after UD and DU. For 0 to 40, the target is beyond the remaining 12 rules, so R goes last.
  // Index 13 is just past the 13 defaults, so nothing moves.
  const std::vector<MoveCase> cases = {
      {0, 12, {"L", "UD", "DU", "DR", "DL", "U", "D", "RU", "RD", "UL", "UR", "LDRDL", "R"}},
      {12, 0, {"LDRDL", "R", "L", "UD", "DU", "DR", "DL", "U", "D", "RU", "RD", "UL", "UR"}},
      {1, 3, {"R", "UD", "DU", "L", "DR", "DL", "U", "D", "RU", "RD", "UL", "UR", "LDRDL"}},
      {3, 1, {"R", "DU", "L", "UD", "DR", "DL", "U", "D", "RU", "RD", "UL", "UR", "LDRDL"}},
      {4, 4, {"R", "L", "UD", "DU", "DR", "DL", "U", "D", "RU", "RD", "UL", "UR", "LDRDL"}},
      {0, 40, {"L", "UD", "DU", "DR", "DL", "U", "D", "RU", "RD", "UL", "UR", "LDRDL", "R"}},
      {13, 0, {"R", "L", "UD", "DU", "DR", "DL", "U", "D", "RU", "RD", "UL", "UR", "LDRDL"}},
  };
  for (const MoveCase& c : cases) {
    // Refilled for each case, since the previous move changed the order.
    rules_.initData(kBrowserName);
    rules_.moveRuleFrom(c.from, c.to);
    EXPECT_EQ(directions(), c.expected) << c.from << " -> " << c.to;
  }
}

TEST_F(DefaultRulesTest, RuleMatchingEverythingPlacedFirstTakesThePlainClick) {
  rules_.addShortCutRule("*", platform::keys::kEnd, 0, std::nullopt);
  // The added rule lands at index 13 behind the 13 defaults. Moved to the front it is tried first,
  // so L posts End and not its own Alt+Left.
  rules_.moveRuleFrom(13, 0);
  EXPECT_TRUE(rules_.handleGesture(""));
  EXPECT_TRUE(rules_.handleGesture("L"));
  EXPECT_EQ(services_.shortcuts,
            (std::vector<Shortcut>{{platform::keys::kEnd, 0}, {platform::keys::kEnd, 0}}));
}

TEST_F(RuleListTest, DisabledRuleNamesTheNoteButTheNextMatchRuns) {
  // Both records fit the gesture R, the second because "R|L" lists alternatives. The different
  // codes and notes show which record was used.
  ASSERT_TRUE(rules_.initWithNsData(R"([
    {"direction": "R", "actionType": 0, "shortcut_code": 1, "shortcut_flag": 0,
     "note": "first", "enabled": false},
    {"direction": "R|L", "actionType": 0, "shortcut_code": 2, "shortcut_flag": 4,
     "note": "second"}
  ])"));
  EXPECT_TRUE(rules_.handleGesture("R"));
  EXPECT_EQ(services_.shortcuts, (std::vector<Shortcut>{{2, 4}}));
  // This lookup does not skip disabled rules, so it stops at record 0 although the action came
  // from record 1.
  EXPECT_EQ(rules_.suitedRuleWithGesture("R"), 0);
  EXPECT_EQ(rules_.noteAtIndex(rules_.suitedRuleWithGesture("R")), "first");
  EXPECT_FALSE(rules_.enabledAtIndex(0));
  // The second record has no "enabled" key: it counts as enabled.
  EXPECT_TRUE(rules_.enabledAtIndex(1));
}

TEST_F(RuleListTest, StoredRecordsOfTheWrongKindReadAsAbsent) {
  platform::LogCapture log;
  // The string in second place is dropped, so the three objects become rules 0, 1 and 2. The
  // number 4294967296 is one more than uint32_t can hold.
  ASSERT_TRUE(rules_.initWithNsData(R"([
    {"direction": 5, "actionType": 0, "shortcut_code": 9},
    "not a record",
    {"direction": "U", "actionType": "0", "shortcut_code": -3, "shortcut_flag": "4",
     "note": 7, "enabled": "no"},
    {"direction": "D", "actionType": 0, "shortcut_code": 4294967296}
  ])"));
  EXPECT_EQ(rules_.count(), 3);
  EXPECT_TRUE(log.contains("1 stored rules are not records"));
  // A record without a text direction matches nothing, not even a plain click.
  EXPECT_EQ(rules_.directionAtIndex(0), "");
  // Rule 0 has a number as its direction, which reads as an empty string but must not match the
  // empty gesture.
  EXPECT_EQ(rules_.suitedRuleWithGesture(""), -1);
  EXPECT_FALSE(rules_.handleGesture(""));
  // The type is the text "0" and not a number, so it must not be taken for kShortcutAction.
  EXPECT_EQ(rules_.actionTypeAtIndex(1), -1);
  // The code is -3 and the flag is the text "4"; a negative number and a value of the wrong kind
  // both come back as 0.
  EXPECT_EQ(rules_.shortcutKeycodeAtIndex(1), 0u);
  EXPECT_EQ(rules_.shortcutFlagAtIndex(1), 0u);
  EXPECT_EQ(rules_.noteAtIndex(1), "");
  EXPECT_TRUE(rules_.enabledAtIndex(1));
  // Without a usable action type the rule is handled and runs nothing.
  EXPECT_TRUE(rules_.handleGesture("U"));
  EXPECT_EQ(rules_.shortcutKeycodeAtIndex(2), 0u);
  EXPECT_EQ(services_.actionCount(), 0u);
}

TEST_F(RuleListTest, UnreadableBlobEmptiesTheList) {
  platform::LogCapture log;
  // In turn: no text at all, an object in place of an array, an array cut short, bytes that are
  // not valid UTF-8, and a valid number that is no array.
  for (const char* blob : {"", "{\"direction\": \"R\"}", "[{", "\xff\xfe", "42"}) {
    // Filled first, so a count of 0 afterwards proves that the failed load removed the earlier
    // rules.
    rules_.initData(kBrowserName);
    EXPECT_FALSE(rules_.initWithNsData(blob)) << blob;
    EXPECT_EQ(rules_.count(), 0) << blob;
  }
  EXPECT_TRUE(log.contains("[Mouse Gesture]stored rules are not a rule array"));
}

TEST_F(RuleListTest, AddRuleStoresOnlyTheKeysOfItsActionType) {
  // Every call passes a value for each kind of action, so a key stored for the wrong type would
  // show up in the reads below. Type 9 belongs to no RuleActionType.
  rules_.addRule("U", kTerminalAction, 11, 12, "script-id", "echo hi", std::nullopt);
  rules_.addRule("D", kAppleScriptAction, 11, 12, "script-id", "echo hi", "note");
  rules_.addRule("L", 9, 11, 12, "script-id", "echo hi", std::nullopt);
  EXPECT_EQ(rules_.terminalAtIndex(0), "echo hi");
  EXPECT_EQ(rules_.appleScriptIdAtIndex(0), "");
  EXPECT_EQ(rules_.shortcutKeycodeAtIndex(0), 0u);
  EXPECT_EQ(rules_.noteAtIndex(0), "");
  EXPECT_EQ(rules_.appleScriptIdAtIndex(1), "script-id");
  EXPECT_EQ(rules_.terminalAtIndex(1), "");
  EXPECT_EQ(rules_.noteAtIndex(1), "note");
  // Another action type: handled, nothing runs.
  EXPECT_EQ(rules_.actionTypeAtIndex(2), 9);
  EXPECT_TRUE(rules_.executeActionAt(2));
  EXPECT_EQ(services_.actionCount(), 0u);
}

TEST_F(RuleListTest, WritersChangeOnlyTheirKeys) {
  rules_.addTerminalRule("U", "echo hi", "up");
  // Turns the terminal rule into a shortcut rule. The old command stays in the record but no
  // longer decides what runs.
  rules_.setShortcutWithKeycode(platform::keys::kHome, kControlMask, 0);
  EXPECT_EQ(rules_.actionTypeAtIndex(0), static_cast<int32_t>(kShortcutAction));
  EXPECT_EQ(rules_.terminalAtIndex(0), "echo hi");
  // Setting a script identifier must not turn the rule into a script rule; the gesture below still
  // posts the shortcut.
  rules_.setAppleScriptId("other", 0);
  EXPECT_EQ(rules_.actionTypeAtIndex(0), static_cast<int32_t>(kShortcutAction));
  EXPECT_EQ(rules_.appleScriptIdAtIndex(0), "other");
  rules_.setDirection("D", 0);
  rules_.setNote("down", 0);
  EXPECT_TRUE(rules_.handleGesture("D"));
  EXPECT_EQ(services_.shortcuts, (std::vector<Shortcut>{{platform::keys::kHome, kControlMask}}));
  EXPECT_EQ(rules_.noteAtIndex(0), "down");
}

TEST_F(RuleListTest, IndicesOutsideTheListReadEmptyAndWriteNothing) {
  rules_.addShortCutRule("R", 1, 0, "n");
  // With a single rule, -1 lies before the list, 1 is the first index past it and 100 is far
  // outside.
  for (int index : {-1, 1, 100}) {
    EXPECT_EQ(rules_.directionAtIndex(index), "");
    EXPECT_EQ(rules_.actionTypeAtIndex(index), -1);
    EXPECT_FALSE(rules_.enabledAtIndex(index));
    rules_.setNote("x", index);
    rules_.removeRuleAtIndex(index);
    rules_.moveRuleFrom(index, 0);
    // True although nothing runs: the missing record reads as type -1, which has no action that
    // could fail.
    EXPECT_TRUE(rules_.executeActionAt(index));
  }
  EXPECT_EQ(directions(), std::vector<std::string>{"R"});
  EXPECT_EQ(services_.actionCount(), 0u);
  rules_.removeRuleAtIndex(0);
  EXPECT_EQ(rules_.count(), 0);
}

TEST_F(RuleListTest, ScriptErrorIsLoggedAndNotifiedAndStillHandled) {
  platform::LogCapture log;
  scripts_.addAppleScript("broken", "syntax error here");
  rules_.addAppleScriptRule("U", scripts_.idAtIndex(0), "script");
  // The values are the failure flag, the returned value, the message for the user and the details
  // for the log; the checks below tell the last two apart.
  services_.script_result = {true, "undefined", "Unexpected token", "{message = Unexpected token}"};

  // A failed script still counts as handled, unlike a command that cannot be started.
  EXPECT_TRUE(rules_.handleGesture("U"));

  EXPECT_EQ(services_.scripts, std::vector<std::string>{"syntax error here"});
  ASSERT_EQ(services_.notices.size(), 1u);
  EXPECT_EQ(services_.notices[0].title, "Strokely AppleScript Error");
  EXPECT_EQ(services_.notices[0].text, "Unexpected token");
  EXPECT_TRUE(
      log.contains("Execute Apple Script: returnDescriptor: undefined, errorDict: {message = "
                   "Unexpected token}"));
}

TEST_F(RuleListTest, ScriptRuleWithUnknownIdRunsAnEmptyScriptQuietly) {
  platform::LogCapture log;
  scripts_.addAppleScript("known", "1 + 1");
  rules_.addAppleScriptRule("U", "no-such-id", std::nullopt);
  EXPECT_TRUE(rules_.handleGesture("U"));
  // The failed lookup gives an empty script that still reaches the service once. The recorder
  // reports no failure here, so there is neither a notification nor a log line.
  EXPECT_EQ(services_.scripts, std::vector<std::string>{""});
  EXPECT_TRUE(services_.notices.empty());
  EXPECT_FALSE(log.contains("Execute Apple Script"));
}

TEST(AppleScriptsListTest, EntriesAreFoundByTheirIdentifier) {
  AppleScriptsList list;
  list.addAppleScript("one", "1");
  list.addAppleScript("two", "2");
  ASSERT_EQ(list.count(), 2);
  const std::string first = list.idAtIndex(0);
  const std::string second = list.idAtIndex(1);
  EXPECT_FALSE(first.empty());
  // Two entries added one after the other must get different identifiers, or the second could
  // never be found by its own.
  EXPECT_NE(first, second);
  EXPECT_EQ(list.getScriptById(second), "2");
  EXPECT_EQ(list.getIndexById(second), 1);
  EXPECT_EQ(list.getScriptById("missing"), "");
  EXPECT_EQ(list.getIndexById("missing"), -1);

  list.setScriptAtIndex(1, "3");
  list.setTitleAtIndex(1, "three");
  EXPECT_EQ(list.scriptAtIndex(1), "3");
  EXPECT_EQ(list.titleAtIndex(1), "three");
  list.removeAtIndex(0);
  // Removing entry 0 moves the second entry from index 1 to 0, and its identifier still finds it.
  EXPECT_EQ(list.getIndexById(second), 0);
  EXPECT_EQ(list.getIndexById(first), -1);
  // Only index 0 is left, so removing index 5 must change nothing.
  list.removeAtIndex(5);
  EXPECT_EQ(list.count(), 1);

  // Replacing the whole list keeps the given identifiers; only addAppleScript creates new ones.
  list.setAppleScriptsList({{"t", "s", "fixed-id"}});
  EXPECT_EQ(list.getScriptById("fixed-id"), "s");
  list.reInit();
  EXPECT_EQ(list.count(), 0);
  EXPECT_EQ(list.titleAtIndex(0), "");
}

}  // namespace
}  // namespace gesture
