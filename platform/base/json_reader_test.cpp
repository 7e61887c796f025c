/*
 * Checks which whole texts parseJson accepts, and how JsonReader converts or refuses single
 * members. The reader tests parse a literal, wrap the result in a reader and read into a target
 * that starts at a marker value. A refused read must return false and also leave that marker in
 * place.
 */
#include "platform/base/json_reader.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace platform {
namespace {

TEST(ParseJsonTest, AcceptsScalarsAndRefusesBadInput) {
  struct Case {
    std::string text;
    bool ok;
  } cases[] = {
      {"{\"a\":1}", true},
      {"42", true},
      {"\"text\"", true},
      {"[1,2]", true},
      {"{", false},
      {"", false},
      {"{\"a\":\"\xff\"}", false},  // not UTF-8
      {"{\"a\":1} trailing", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parseJson(c.text).has_value(), c.ok) << c.text;
  }
}

TEST(ParseJsonTest, RefusesDeepNestingWithoutRecursing) {
  // At 100000 levels a parser that recursed once per bracket could exhaust the stack, so the
  // refusal has to come first.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  EXPECT_FALSE(parseJson(deep).has_value());
  // Exactly 256 levels must still pass: the limit is inclusive.
  const std::string fine = std::string(kMaxJsonDepth, '[') + std::string(kMaxJsonDepth, ']');
  EXPECT_TRUE(parseJson(fine).has_value());
  // Brackets inside strings are text, not nesting.
  EXPECT_TRUE(parseJson("\"" + std::string(1000, '[') + "\"").has_value());
}

TEST(JsonReaderTest, NumbersFollowTheValueConventions) {
  const Json value = *parseJson(
      R"({"f":12.9,"neg":-3.7,"t":true,"no":false,"s":"200","big":1e30,"u":18446744073709551615,
          "n":null})");
  // The reader keeps only a reference, so the parsed value needs a name and must outlive it.
  JsonReader reader(value);
  struct Case {
    const char* key;
    bool read;
    int32_t expected;
  } cases[] = {
      {"f", true, 12},
      {"neg", true, -3},
      {"t", true, 1},
      {"no", true, 0},
      {"s", false, 77},
      {"big", true, std::numeric_limits<int32_t>::max()},
      {"u", true, std::numeric_limits<int32_t>::max()},
      {"n", false, 77},
      {"missing", false, 77},
  };
  // Truncation goes toward zero, so 12.9 gives 12 and -3.7 gives -3. The text "200" is not a
  // number for readInt32, so out stays 77.
  for (const auto& c : cases) {
    int32_t out = 77;
    EXPECT_EQ(reader.readInt32(c.key, out), c.read) << c.key;
    EXPECT_EQ(out, c.expected) << c.key;
  }
  // The value of u is 2^64 - 1, which must stop at the 64-bit maximum and not wrap to -1.
  int64_t wide = 0;
  EXPECT_TRUE(reader.readInt64("u", wide));
  EXPECT_EQ(wide, std::numeric_limits<int64_t>::max());
}

TEST(JsonReaderTest, TextIsKeptWhenMissingOrOfAnotherKind) {
  const Json value = *parseJson(R"({"name":"a","num":3})");
  JsonReader reader(value);
  std::string out = "kept";
  EXPECT_FALSE(reader.readString("num", out));
  EXPECT_FALSE(reader.readString("none", out));
  EXPECT_EQ(out, "kept");
  EXPECT_TRUE(reader.readString("name", out));
  EXPECT_EQ(out, "a");
}

TEST(JsonReaderTest, NumericTextUsesTheLeadingInteger) {
  const Json value = *parseJson(R"({"a":" 125px","b":"abc","c":7.9,"d":[1]})");
  JsonReader reader(value);
  int64_t out = -1;
  EXPECT_TRUE(reader.readNumberOrNumericText("a", out));
  EXPECT_EQ(out, 125);
  // Text without digits still counts as read, so the 125 from before is replaced by 0.
  EXPECT_TRUE(reader.readNumberOrNumericText("b", out));
  EXPECT_EQ(out, 0);
  EXPECT_TRUE(reader.readNumberOrNumericText("c", out));
  EXPECT_EQ(out, 7);
  // The marker is put back so that the refused array can be seen to leave it alone.
  out = -1;
  EXPECT_FALSE(reader.readNumberOrNumericText("d", out));
  EXPECT_EQ(out, -1);
}

TEST(JsonReaderTest, NonObjectsHaveNoMembers) {
  const Json array = *parseJson("[1,2]");
  int32_t out = 5;
  // The key "0" must not be taken as an array index, which would give 1.
  EXPECT_FALSE(JsonReader(array).readInt32("0", out));
  EXPECT_EQ(out, 5);
}

}  // namespace
}  // namespace platform
