/*
 * Pins down how NotifyInfo::analysisMsg treats loosely typed input: which values are converted,
 * which fall back to a default and which make it return none. The density is passed in, so the
 * results do not depend on the screen.
 */
#include "trellis/chat/notify_info.h"

#include <gtest/gtest.h>

#include "platform/base/log_capture.h"

namespace trellis {
namespace {

TEST(NotifyInfoTest, ChatMessagesBecomeRecordsOfKindSeven) {
  struct Case {
    const char* json;
    bool high_density;
    int32_t unread;
    int64_t gid;
    const char* icon;
  };
  // Covers the cap (150 to 99), number conversion (3.9 to 3, true to 1), an object as gid (0), a
  // numeric icon (empty) and a link with two size suffixes, both of which are rewritten.
  const Case cases[] = {
      {R"({"unreadCount":150,"gid":7})", false, 99, 7, ""},
      {R"({"unreadCount":98,"gid":"12abc"})", false, 98, 12, ""},
      {R"({"unreadCount":0,"gid":true})", false, 0, 1, ""},
      {R"({"unreadCount":3.9,"gid":{"a":1}})", false, 3, 0, ""},
      {R"({"unreadCount":1,"icon":"http://a/f_m.jpg?t=1"})", true, 1, 0, "http://a/f_2m.jpg?t=1"},
      {R"({"unreadCount":1,"icon":"http://a/f_l.jpg?t=1&b_s.jpg?t=2"})", true, 1, 0,
       "http://a/f_2l.jpg?t=1&b_2s.jpg?t=2"},
      {R"({"unreadCount":1,"icon":"http://a/f_m.jpg?t=1"})", false, 1, 0, "http://a/f_m.jpg?t=1"},
      {R"({"unreadCount":1,"icon":5})", true, 1, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    const auto info = NotifyInfo::analysisMsg(c.json, c.high_density);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->notify_type_(), 7);
    EXPECT_EQ(info->unread_count_(), c.unread);
    ASSERT_TRUE(info->extra_data_());
    EXPECT_EQ(info->extra_data_()->gid_(), c.gid);
    EXPECT_EQ(info->str_image_url_(), c.icon);
  }
  const auto full = NotifyInfo::analysisMsg(
      R"({"unreadCount":2,"key":"g_9","title":"李雷","content":"你好","gid":9})", false);
  ASSERT_TRUE(full);
  EXPECT_EQ(full->extra_data_()->id_(), "g_9");
  EXPECT_EQ(full->str_subject_(), "李雷");
  EXPECT_EQ(full->str_content_(), "你好");
  // The parser sets no click links for chat messages.
  EXPECT_TRUE(full->str_left_click_url_().empty());
}

TEST(NotifyInfoTest, TextsThatAreNotChatMessagesGiveNone) {
  // The -1 case is valid JSON and a number, and is refused by the range check.
  for (const char* json : {"", "{", "[1]", "5", R"({"unreadCount":-1})", R"({})",
                           R"({"unreadCount":"3"})", R"({"unreadCount":null})"}) {
    EXPECT_FALSE(NotifyInfo::analysisMsg(json, false)) << json;
  }
  // The capture starts after the loop, so the line must come from the call below.
  platform::LogCapture log;
  NotifyInfo::analysisMsg("", false);
  EXPECT_TRUE(log.contains("!!!Dorv:[Notification]analysisMsg msg length is 0"));
}

}  // namespace
}  // namespace trellis
