#include "lumora/actions/emoticon_request.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "lumora/window/hud_view.h"
#include "platform/base/log_capture.h"

namespace lumora {
namespace {

TEST(EmoticonRequestTest, BodyByKindWithEveryValueEncoded) {
  struct Case {
    int64_t type;
    const char* sha;
    const char* body;
    const char* logged;
  };
  const Case cases[] = {
      {2, "ab12", "type=2&sha=ab12", "type=2&sha=ab12"},
      {1, "ab12", "type=1&code=custom%2F&use_code=ab12", "type=1&code=Custom/&use_code=ab12"},
      // A digest holding form syntax stays one value.
      {2, "x&type=1", "type=2&sha=x%26type%3D1", "type=2&sha=x%26type%3D1"},
      {1, "x&c=1", "type=1&code=custom%2F&use_code=x%26c%3D1",
       "type=1&code=Custom/&use_code=x%26c%3D1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    platform::LogCapture log;
    EXPECT_EQ(emoticonFormBody(c.type, c.sha), c.body);
    const std::vector<std::string> lines = log.lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), c.logged), lines.end());
  }
  EXPECT_FALSE(emoticonFormBody(0, "ab12"));
  EXPECT_FALSE(emoticonFormBody(3, "ab12"));
  const auto request = emoticonRequest("https://cloud.example", "type=2&sha=a", "sid=1");
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.url, "https://cloud.example/api/1.0/web/1.0/5/face/add_custom_face");
  EXPECT_EQ(request.headers.at("Accept"), "application/json, text/javascript, */*; q=0.01");
  EXPECT_EQ(request.headers.at("Accept-Language"), "zh-CN,zh;q=0.8");
  EXPECT_EQ(request.headers.at("Cookie"), "sid=1");
}

TEST(EmoticonRequestTest, AnswersOfTheServiceBecomeTheirMessages) {
  struct Case {
    const char* reply;
    bool added;
    const char* message;
    int type;
  };
  // In the third row code 48001 wins over the message sent with it. The sixth sends its numbers as
  // strings, which are ignored, and the last two are not JSON objects.
  const Case cases[] = {
      {R"({"state":1})", true, "添加成功", kHudSuccess},
      {R"({"state":0,"code":48007})", false, "请重新尝试", kHudWarning},
      {R"({"state":0,"code":48001,"message":"已经有了"})", false, "表情已存在", kHudWarning},
      {R"({"state":0,"code":5,"message":"容量已满"})", false, "容量已满", kHudFailure},
      {R"({"state":0,"code":5})", false, "添加失败", kHudFailure},
      {R"({"state":"1","code":"48001"})", false, "添加失败", kHudFailure},
      {"<html>busy</html>", false, "添加失败", kHudFailure},
      {"[1,2]", false, "添加失败", kHudFailure},
  };
  for (const Case& c : cases) {
    // Names the reply in a failure, since the rows share the same expectations.
    SCOPED_TRACE(c.reply);
    const EmoticonOutcome outcome = emoticonOutcome(c.reply);
    EXPECT_EQ(outcome.added, c.added);
    EXPECT_EQ(outcome.message, c.message);
    EXPECT_EQ(outcome.hud_type, c.type);
  }
}

}  // namespace
}  // namespace lumora
