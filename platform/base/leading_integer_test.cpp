/*
 * Runs leadingInteger over a table of texts, then checks that leadingInteger32 clamps to its own
 * range.
 */
#include "platform/base/leading_integer.h"

#include <gtest/gtest.h>

#include <limits>

namespace platform {
namespace {

TEST(LeadingIntegerTest, ReadsSignDigitsAndStops) {
  struct Case {
    const char* text;
    int64_t expected;
  } cases[] = {
      {"125", 125},
      {"  -42abc", -42},
      {"+7", 7},
      {"abc", 0},
      {"", 0},
      {"-", 0},
      {"1.9", 1},
      {"\t\n 3", 3},
      {"99999999999999999999", std::numeric_limits<int64_t>::max()},
      {"-99999999999999999999", std::numeric_limits<int64_t>::min()},
      {"-9223372036854775808", std::numeric_limits<int64_t>::min()},
  };
  // The last row reaches the minimum exactly, without overflowing; the 20-digit rows do overflow
  // and saturate.
  for (const auto& c : cases) {
    EXPECT_EQ(leadingInteger(c.text), c.expected) << c.text;
  }
}

TEST(LeadingIntegerTest, NarrowFormSaturates) {
  // This fits in 64 bits, so the limit seen here comes from the narrowing.
  EXPECT_EQ(leadingInteger32("99999999999"), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(leadingInteger32("-99999999999"), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(leadingInteger32("-5"), -5);
}

}  // namespace
}  // namespace platform
