/*
 * Checks the pattern matcher through its two public functions. A table of text, pattern list, case
 * flag and expected verdict drives wildcardString, while separate tests call wildcardArray
 * directly for what a joined string cannot express and for very long input. The table cases share
 * no state, so rows can be added in any order.
 */
#include "gesture_agent/rules/wildcard.h"

#include <gtest/gtest.h>

namespace gesture {
namespace {

struct MatchCase {
  const char* text;
  const char* patterns;
  bool case_insensitive;
  bool expected;
};

// GoogleTest finds this overload through the namespace of MatchCase and uses it to show a
// parameter readably instead of as raw bytes.
void PrintTo(const MatchCase& c, std::ostream* os) {
  *os << '"' << c.text << "\" against \"" << c.patterns << '"';
}

class WildcardStringTest : public testing::TestWithParam<MatchCase> {};

TEST_P(WildcardStringTest, Matches) {
  const MatchCase& c = GetParam();
  EXPECT_EQ(wildcardString(c.text, c.patterns, c.case_insensitive), c.expected)
      << "text \"" << c.text << "\" patterns \"" << c.patterns << "\"";
}

// Each row becomes a test of its own. In "*|!UD" the text UD first matches `*` and then the
// negative pattern, which turns the result to false; DU matches only `*` and stays true. With
// "!UD" alone, L is false as well, because a negative pattern that does not match accepts nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    WildcardStringTest,
    testing::Values(
        // Alternatives and whole-string matching.
        MatchCase{"U", "U|D", false, true},
        MatchCase{"D", "U|D", false, true},
        MatchCase{"UD", "U|D", false, false},
        MatchCase{"", "U|D", false, false},
        // Negation: the last matching pattern decides.
        MatchCase{"UD", "*|!UD", false, false},
        MatchCase{"DU", "*|!UD", false, true},
        MatchCase{"UD", "!UD|*", false, true},
        MatchCase{"UD", "!UD", false, false},
        MatchCase{"L", "!UD", false, false},
        // `*` matches any run, the empty one too; `?` exactly one character.
        MatchCase{"", "*", false, true},
        MatchCase{"LDRDL", "L*L", false, true},
        MatchCase{"LL", "L*L", false, true},
        MatchCase{"L", "L*L", false, false},
        MatchCase{"RU", "R?", false, true},
        MatchCase{"R", "R?", false, false},
        MatchCase{"RUD", "R?", false, false},
        MatchCase{"后退", "后?", false, true},
        MatchCase{"aXbXc", "*X*X*", false, true},
        MatchCase{"aXbc", "*X*X*", false, false},
        // An empty pattern matches only the empty string.
        MatchCase{"", "", false, true},
        MatchCase{"R", "", false, false},
        MatchCase{"", "U|", false, true},
        // Line breaks separate patterns; CR LF is one break.
        MatchCase{"D", "U\nD", false, true},
        MatchCase{"D", "U\r\nD", false, true},
        MatchCase{"", "U\r\nD", false, false},
        // Case rules.
        MatchCase{"r", "R", false, false},
        MatchCase{"r", "R", true, true},
        MatchCase{"ORG.Vazivuveroz.VaziVuveroz", "org.vazivuveroz.*", true, true},
        MatchCase{"ORG.vazivuveroz.VaziVuveroz", "org.vazivuveroz.*", false, false},
        MatchCase{"org.vazivuveroz.Helper", "org.vazivuveroz.*|!*.helper", true, false}));

TEST(WildcardArrayTest, PatternsAreTakenWhole) {
  // "|" inside an array element is an ordinary character.
  EXPECT_TRUE(wildcardArray("U|D", {"U|D"}, false));
  EXPECT_FALSE(wildcardArray("U", {"U|D"}, false));
  // With no patterns the loop never runs and the initial false is returned, unlike an empty string
  // passed to wildcardString, which holds one empty pattern.
  EXPECT_FALSE(wildcardArray("U", {}, false));
}

TEST(WildcardArrayTest, LongInputStaysLinear) {
  const std::string text(100000, 'L');
  // The four L are found at once, then the last `*` moves forward one character at a time looking
  // for R. Earlier stars are never retried, so the cost stays near one pass.
  EXPECT_FALSE(wildcardArray(text, {"*L*L*L*L*R"}, false));
  // Here the final L fits early but text is left over, so the last `*` is stretched until that L
  // is the last character.
  EXPECT_TRUE(wildcardArray(text, {"L*L*L*L"}, false));
}

}  // namespace
}  // namespace gesture
