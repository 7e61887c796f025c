/*
 * Feeds literal answers to VersionInfo::parse() and checks which are accepted, when the error line
 * is logged and what the fields hold afterwards.
 */
#include "trellis/update/version_info.h"

#include <gtest/gtest.h>

#include "platform/base/log_capture.h"

namespace trellis {
namespace {

// Dereferences the parsed result unchecked, so `text` must be well-formed JSON. It need not be an
// object, as the array and string cases below show.
std::optional<VersionInfo> parseText(const char* text) {
  return VersionInfo::parse(*platform::parseJson(text));
}

TEST(VersionInfoTest, ReadsTheRecordOfASuccessfulAnswer) {
  const auto info = parseText(
      R"({"state":true,"data":{"version_code":"126.0.1.2","version_url":"http://dl.zelk.example/Z.dmg",
          "version_size":123456,"version_desc":"notes"}})");
  ASSERT_TRUE(info);
  EXPECT_EQ(info->version_code, "126.0.1.2");
  EXPECT_EQ(info->version_url, "http://dl.zelk.example/Z.dmg");
  EXPECT_EQ(info->version_size, 123456);
  EXPECT_EQ(info->version_desc, "notes");
}

TEST(VersionInfoTest, StateMustBeTrueAndDataAnObject) {
  struct Case {
    const char* answer;
    bool accepted;
    bool logs_data_error;
  };
  // The two flags tell the refusals apart: a state that is not true is turned down without the
  // error line, while a true state with absent, string or array data logs it. An empty data object
  // is enough to be accepted.
  for (const Case& c : {
           Case{R"({"data":{}})", false, false},
           Case{R"({"state":false,"data":{}})", false, false},
           Case{R"({"state":0,"data":{}})", false, false},
           Case{R"({"state":"true","data":{}})", false, false},
           Case{R"({"state":1,"data":{}})", true, false},
           Case{R"({"state":true})", false, true},
           Case{R"({"state":true,"data":"126.0"})", false, true},
           Case{R"({"state":true,"data":[1,2]})", false, true},
           Case{R"([1,2,3])", false, false},
           Case{R"("text")", false, false},
       }) {
    // A new capture for each case keeps a line logged by one from counting for the next.
    platform::LogCapture log;
    EXPECT_EQ(parseText(c.answer).has_value(), c.accepted) << c.answer;
    EXPECT_EQ(log.contains("Dorv：[Version] parserData error:"), c.logs_data_error) << c.answer;
  }
}

TEST(VersionInfoTest, MistypedMembersKeepTheirDefaults) {
  // Each member has the wrong kind, yet the record is accepted; the number 126 is not converted to
  // text either.
  const auto info = parseText(
      R"({"state":true,"data":{"version_code":126,"version_url":null,"version_size":[1],
          "version_desc":{"a":1}}})");
  ASSERT_TRUE(info);
  EXPECT_EQ(info->version_code, "");
  EXPECT_EQ(info->version_url, "");
  EXPECT_EQ(info->version_size, 0);
  EXPECT_EQ(info->version_desc, "");
}

TEST(VersionInfoTest, SizeMayBeNumericTextAndLargerThan32Bits) {
  struct Case {
    const char* size;
    int64_t expected;
  };
  // 2147483648 is one above the largest 32-bit signed value. Numeric text is read past leading
  // blanks up to the first character that does not belong to the number, so " 42abc" gives 42;
  // 12.9 loses its fraction and 1e30 is capped at INT64_MAX.
  for (const Case& c :
       {Case{"2147483648", 2147483648}, Case{"\"5000\"", 5000}, Case{"\" 42abc\"", 42},
        Case{"\"abc\"", 0}, Case{"12.9", 12}, Case{"1e30", INT64_MAX}}) {
    const std::string answer =
        std::string(R"({"state":true,"data":{"version_size":)") + c.size + "}}";
    const auto info = VersionInfo::parse(*platform::parseJson(answer));
    ASSERT_TRUE(info) << c.size;
    EXPECT_EQ(info->version_size, c.expected) << c.size;
  }
}

}  // namespace
}  // namespace trellis
