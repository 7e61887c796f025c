/*
 * Checks how JSON text becomes records, for a bare profile through ParseUserInfo and for a whole
 * panel request through ParserUserData, where the profile travels as JSON text inside a string of
 * the outer object. Both are driven by tables whose rows give the input, the expected result and a
 * check run on the parsed record. A profile row may feed several texts to one record, to show what
 * a later text leaves alone. Panel rows can also ask for a log line, and a separate test requires
 * that the profile key is stored but stays out of the log.
 */
#include "trellis/userpanel/user_data.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/base/json_reader.h"
#include "platform/base/log_capture.h"

namespace trellis {
namespace {

using platform::Json;

// A panel request carrying `profile` as the JSON text inside its "user_info" string.
std::string panelWith(const Json& profile, Json panel = Json::object()) {
  // The texts are nested by two dumps: the first makes the profile {"user_id":42} a string value,
  // the second escapes its quotes, giving {"user_info":"{\"user_id\":42}"}. Assigning the Json
  // itself would send an object, which the panel parser does not read as a profile.
  panel["user_info"] = profile.dump();
  return panel.dump();
}

TEST(UserInfoTest, ParsesProfiles) {
  struct Case {
    const char* name;
    std::vector<std::string> texts;  // parsed one after another into the same record
    // Expected result of the last text; the results of earlier ones, which only prepare the
    // record, are not compared.
    bool last_ok;
    std::function<void(const UserInfo&)> check;
  } cases[] = {
      {"every field",
       {R"({"user_id":9007199254740993,"user_name":"李雷","userkey":"k1","face_l":"l","face_m":"m",
            "face_s":"s","rank":1,"liang":2,"mark":3,"mark2":4,"vip":5,"global":6,"forever":7,
            "privilege_mark":8,"expire":1700000000,
            "space":{"size_total_extend":10,"size_total_vip":11,"upload_size_limit":12,
                     "size_used":13,"size_total_base":14,"size_auto_incr":1.5,"size_total":2048.5,
                     "size_remain":1024.25,"size_used_percent":50.1},
            "speedup":{"is_valid":1,"expire":1800000000}})"},
       true,
       [](const UserInfo& u) {
         // This is 2^53 + 1, which a double cannot hold: a trip through double would give
         // 9007199254740992, so the id has to stay an integer all the way.
         EXPECT_EQ(u.user_id(), 9007199254740993);
         EXPECT_EQ(u.user_name(), "李雷");
         EXPECT_EQ(u.user_key(), "k1");
         EXPECT_EQ(u.face_l() + u.face_m() + u.face_s(), "lms");
         // The numbers differ from field to field, so a key read into the wrong member shows up
         // here.
         EXPECT_EQ(u.rank(), 1);
         EXPECT_EQ(u.liang(), 2);
         EXPECT_EQ(u.mark(), 3);
         EXPECT_EQ(u.mark2(), 4);
         EXPECT_EQ(u.vip(), 5);
         EXPECT_EQ(u.global(), 6);
         EXPECT_EQ(u.forever(), 7);
         EXPECT_EQ(u.privilege_mark(), 8);
         EXPECT_EQ(u.expire(), 1700000000);
         EXPECT_EQ(u.size_total_extend(), 10);
         EXPECT_EQ(u.size_total_vip(), 11);
         EXPECT_EQ(u.upload_size_limit(), 12);
         EXPECT_EQ(u.size_used(), 13);
         EXPECT_EQ(u.size_total_base(), 14);
         EXPECT_DOUBLE_EQ(u.size_auto_incr(), 1.5);
         EXPECT_DOUBLE_EQ(u.size_total(), 2048.5);
         EXPECT_DOUBLE_EQ(u.size_remain(), 1024.25);
         EXPECT_DOUBLE_EQ(u.size_used_percent(), 50.1);
         EXPECT_EQ(u.speedup_valid(), 1);
         EXPECT_EQ(u.speedup_expire(), 1800000000);
       }},
      {"non-zero mark3 replaces mark2",
       {R"({"mark2":2,"mark3":10235})"},
       true,
       [](const UserInfo& u) { EXPECT_EQ(u.mark2(), 10235); }},
      {"zero mark3 keeps mark2",
       {R"({"mark2":2,"mark3":0})"},
       true,
       [](const UserInfo& u) { EXPECT_EQ(u.mark2(), 2); }},
      {"expire given as decimal text",
       {R"({"expire":"1735660800"})"},
       true,
       [](const UserInfo& u) { EXPECT_EQ(u.expire(), 1735660800); }},
      {"numbers read from booleans and fractions",
       {R"({"vip":true,"rank":12.9,"space":{"size_total":true}})"},
       true,
       [](const UserInfo& u) {
         EXPECT_EQ(u.vip(), 1);
         // Fractions are cut toward zero, not rounded: 12.9 gives 12.
         EXPECT_EQ(u.rank(), 12);
         EXPECT_DOUBLE_EQ(u.size_total(), 1.0);
       }},
      {"values of another kind keep the field",
       {R"({"user_name":"a","rank":3,"expire":5})", R"({"user_name":7,"rank":"9","expire":null})"},
       true,
       [](const UserInfo& u) {
         // The second text offers a number for the name, text for the rank and null for the
         // expiry, and the values of the first text survive all three. Numeric text is accepted
         // for expire but not for rank, so "9" does not replace 3.
         EXPECT_EQ(u.user_name(), "a");
         EXPECT_EQ(u.rank(), 3);
         EXPECT_EQ(u.expire(), 5);
       }},
      {"upload limit absent from space is reset to 0",
       {R"({"space":{"upload_size_limit":500}})", R"({"space":{"size_used":1}})"},
       true,
       [](const UserInfo& u) { EXPECT_EQ(u.upload_size_limit(), 0); }},
      {"upload limit of another kind is reset to 0",
       {R"({"space":{"upload_size_limit":500}})", R"({"space":{"upload_size_limit":[1]}})"},
       true,
       [](const UserInfo& u) { EXPECT_EQ(u.upload_size_limit(), 0); }},
      {"upload limit text gives its leading 32-bit integer",
       {R"({"space":{"upload_size_limit":" 4096MB"}})"},
       true,
       [](const UserInfo& u) { EXPECT_EQ(u.upload_size_limit(), 4096); }},
      {"upload limit text saturates at 32 bits",
       {R"({"space":{"upload_size_limit":"99999999999"}})"},
       true,
       [](const UserInfo& u) {
         // The text form is limited to 32 bits although the field has 64: 99999999999 becomes
         // 2147483647.
         EXPECT_EQ(u.upload_size_limit(), std::numeric_limits<int32_t>::max());
       }},
      {"space or speedup that is not an object changes nothing",
       {R"({"space":{"upload_size_limit":500,"size_used":7},"speedup":{"is_valid":1}})",
        R"({"space":"full","speedup":[0]})"},
       true,
       [](const UserInfo& u) {
         // The limit is reset only while an object is being read. With "full" in place of the
         // object the reset is never reached, so 500 stays.
         EXPECT_EQ(u.upload_size_limit(), 500);
         EXPECT_EQ(u.size_used(), 7);
         EXPECT_EQ(u.speedup_valid(), 1);
       }},
      {"a failed parse changes nothing",
       {R"({"user_name":"a"})", R"({"user_name":"b",)"},
       false,
       [](const UserInfo& u) { EXPECT_EQ(u.user_name(), "a"); }},
      {"a top level that is not an object fails",
       {"[1,2]"},
       false,
       [](const UserInfo& u) { EXPECT_EQ(u.user_id(), 0); }},
      {"empty text fails", {""}, false, [](const UserInfo& u) { EXPECT_EQ(u.user_id(), 0); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new record for each row, shared by that row's texts, so values carry over within a row but
    // not between rows.
    UserInfo info;
    bool ok = false;
    for (const auto& text : c.texts) {
      ok = info.ParseUserInfo(text);
    }
    EXPECT_EQ(ok, c.last_ok);
    c.check(info);
  }
}

// The outer request and the inner profile succeed or fail separately: ParserUserData returns true
// for any outer JSON object here, even when user_info is missing, of the wrong kind or unparsable,
// and user_info_valid() tells whether a profile was read.
TEST(UserDataTest, ParsesPanelRequests) {
  struct Case {
    const char* name;
    std::string text;
    bool ok;
    const char* log_line;  // a line the parse must write, or null
    std::function<void(const UserData&)> check;
  } cases[] = {
      {"panel states and a profile",
       panelWith({{"user_id", 42}}, {{"is_default_browser", 1},
                                     {"is_incogoito", true},
                                     {"has_new_version", 0},
                                     {"page_scale_type", 2},
                                     {"page_scale_value", 125.7},
                                     {"bookmark_status", 2}}),
       true, "ParserUserData get user info",
       [](const UserData& d) {
         EXPECT_TRUE(d.user_info_valid());
         EXPECT_EQ(d.user_info().user_id(), 42);
         EXPECT_TRUE(d.is_default_browser());
         EXPECT_TRUE(d.is_incogoito());
         EXPECT_FALSE(d.has_new_version());
         EXPECT_EQ(d.scale_type(), 2);
         // The fraction is dropped: 125.7 becomes 125.
         EXPECT_EQ(d.scale_value(), 125);
         EXPECT_EQ(d.bookmark_status(), 2);
       }},
      {"missing keys keep the initial values", "{}", true,
       "ParserUserData get user info failed!value is (null)",
       [](const UserData& d) {
         EXPECT_FALSE(d.user_info_valid());
         // The zoom starts at 100, the other states at 0 or false.
         EXPECT_EQ(d.scale_value(), 100);
         EXPECT_EQ(d.scale_type(), 0);
         EXPECT_EQ(d.bookmark_status(), 0);
         EXPECT_FALSE(d.is_default_browser());
       }},
      {"values of another kind keep the initial values",
       R"({"page_scale_value":"150","is_default_browser":"yes","bookmark_status":null})", true,
       nullptr,
       [](const UserData& d) {
         // Text is not converted for the zoom, so "150" leaves 100 in place, unlike the profile's
         // expire.
         EXPECT_EQ(d.scale_value(), 100);
         EXPECT_FALSE(d.is_default_browser());
         EXPECT_EQ(d.bookmark_status(), 0);
       }},
      {"user_info sent as an object is not parsed", R"({"user_info":{"user_id":42}})", true,
       R"(ParserUserData get user info failed!value is {"user_id":42})",
       [](const UserData& d) {
         EXPECT_FALSE(d.user_info_valid());
         EXPECT_EQ(d.user_info().user_id(), 0);
       }},
      {"user_info text that does not parse", R"({"user_info":"{oops","page_scale_value":90})", true,
       "ParseUserInfo failed!error is",
       [](const UserData& d) {
         // The inner text "{oops" fails by itself; the zoom beside it is still taken.
         EXPECT_FALSE(d.user_info_valid());
         EXPECT_EQ(d.scale_value(), 90);
       }},
      {"empty user_info text", R"({"user_info":""})", true, "ParseUserInfo value is nil",
       [](const UserData& d) { EXPECT_FALSE(d.user_info_valid()); }},
      {"text that is not JSON changes nothing", R"({"page_scale_value":90,)", false,
       "ParserUserData failed!error is",
       [](const UserData& d) { EXPECT_EQ(d.scale_value(), 100); }},
      {"a top level that is not an object", "125", false, "ParserUserData failed!value is 125",
       [](const UserData& d) { EXPECT_EQ(d.scale_value(), 100); }},
      {"empty text", "", false, "ParserUserData value is nil",
       [](const UserData& d) { EXPECT_FALSE(d.user_info_valid()); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Must exist before the parse below, whose log lines it is to catch.
    platform::LogCapture capture;
    UserData data;
    EXPECT_EQ(data.ParserUserData(c.text), c.ok);
    if (c.log_line) {
      EXPECT_TRUE(capture.contains(c.log_line));
    }
    c.check(data);
  }
}

// Both ways a key can arrive are tried: inside the profile string, and inside a user_info object,
// which goes down the path that logs the rejected value.
TEST(UserDataTest, ProfileKeyIsKeptButNeverLogged) {
  platform::LogCapture capture;
  UserData data;
  ASSERT_TRUE(data.ParserUserData(panelWith({{"userkey", "uk-7f3a9c"}, {"user_name", "li"}})));
  ASSERT_TRUE(data.ParserUserData(R"({"user_info":{"userkey":"uk-obj-55"}})"));
  // The second request brought no readable profile, so the key from the first one is still there.
  EXPECT_EQ(data.user_info().user_key(), "uk-7f3a9c");
  // Shows that the parser did log the request; without this the loop below would also pass on an
  // empty log.
  EXPECT_TRUE(capture.contains("ParserUserData value is"));
  for (const auto& line : capture.lines()) {
    EXPECT_EQ(line.find("uk-7f3a9c"), std::string::npos) << line;
    EXPECT_EQ(line.find("uk-obj-55"), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace trellis
