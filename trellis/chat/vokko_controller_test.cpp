/*
 * Feeds event, settings and read-position text to a real VokkoController and compares what comes
 * out. Popup records, read marks and the audio flag land in a RecordingPresenter; host commands
 * land in the list behind callbacks(), filled by recordCallback. The long-connection tests are
 * tables of EventCase rows that runCases plays, with a new presenter and controller for each row
 * so that one row's settings cannot reach the next. The callback list is static and outlives a
 * test, so SetUp empties it first.
 */
#include "trellis/chat/vokko_controller.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/files.h"
#include "platform/base/log_capture.h"
#include "platform/desktop/test_support/scoped_environment.h"
#include "trellis/base/text_utilities.h"
#include "trellis/core/controller.h"

namespace trellis {
namespace {

// Keeps what the controller hands on instead of showing it.
class RecordingPresenter : public NotificationPresenter {
 public:
  // Keeps a copy of the record, so a test can look at it after the controller's call has returned.
  // The observer is kept as a bare pointer and is compared, not called.
  void showMsg(const NotifyInfo& info, NotificationObserver* observer) override {
    shown.push_back(info);
    last_observer = observer;
  }
  void onSetReadMid(const std::string& key, const std::string& mid) override {
    read_marks.emplace_back(key, mid);
  }
  void setAudioEnabled(bool enabled) override { audio.push_back(enabled); }

  std::vector<NotifyInfo> shown;
  NotificationObserver* last_observer = nullptr;
  std::vector<std::pair<std::string, std::string>> read_marks;
  std::vector<bool> audio;
};

// One call of the host callback. The text is copied into a string because the passed pointer need
// not stay valid after the call.
struct Callback {
  int32_t command;
  std::string data;
  int32_t length;
  void* user_data;
};
// HostCallback is a plain function pointer, so recordCallback cannot capture a test object. A
// function-level static gives it a place to write that the tests can reach too.
std::vector<Callback>& callbacks() {
  static std::vector<Callback> received;
  return received;
}
// The text is read up to its terminating zero while the length is stored as passed, so a test can
// compare the two. A null pointer here would break the string's construction.
int32_t recordCallback(int32_t command, const char* data, int32_t length, void* user_data) {
  callbacks().push_back({command, data, length, user_data});
  return 0;
}

// Three different hosts, so an expected address shows which setting it was built from. The forum's
// http scheme sets it apart from the other two as well.
platform::Settings siteSettings() {
  return platform::Settings::fromOverrides({{"kTeamSiteHost", "https://team.t"},
                                            {"kMainSiteHost", "https://www.t"},
                                            {"kForumSiteHost", "http://bbs.t"}});
}

// The fields of a record that a case compares.
struct Expected {
  // In the tables below 1 is a task, 2 a calendar entry, 3 news, 5 a system message and 6 a group
  // notice, topic or resume.
  int32_t type;
  std::string subject;
  std::string content;
  int32_t unread;
  std::string image;
  std::string left;
  std::string right;
};

// Uses EXPECT and not ASSERT, so one failing row reports all its differing fields at once.
void expectRecord(const NotifyInfo& info, const Expected& e) {
  EXPECT_EQ(info.notify_type_(), e.type);
  EXPECT_EQ(info.str_subject_(), e.subject);
  EXPECT_EQ(info.str_content_(), e.content);
  EXPECT_EQ(info.unread_count_(), e.unread);
  EXPECT_EQ(info.str_image_url_(), e.image);
  EXPECT_EQ(info.str_left_click_url_(), e.left);
  EXPECT_EQ(info.str_right_click_url_(), e.right);
}

// One event: the settings that apply, the event text, and the record it gives or the log line of
// its drop ("" for a silent drop).
struct EventCase {
  const char* name;
  // When empty, runCases skips onVokkoSettingChanged and the row runs on the controller's default
  // flags.
  std::string settings;
  std::string event;
  std::optional<Expected> record;
  // Looked at only when record is empty. An empty text skips the log check, so such a row proves
  // just that no popup was shown.
  std::string drop_log;
};

class VokkoControllerTest : public testing::Test {
 protected:
  void SetUp() override { callbacks().clear(); }

  // Plays the rows in order. A row with a record must give exactly one popup; a row without one
  // must give none and, if it names a log line, must have logged it.
  void runCases(const std::vector<EventCase>& cases) {
    for (const EventCase& c : cases) {
      SCOPED_TRACE(c.name);
      RecordingPresenter presenter;
      VokkoController controller(siteSettings(), presenter);
      if (!c.settings.empty()) {
        controller.onVokkoSettingChanged(c.settings);
      }
      // Created after the settings are applied, so the search below concerns the lines logged for
      // the event itself.
      platform::LogCapture log;
      controller.onVokkoLongConnectMsg(c.event);
      if (c.record) {
        // Guards the index on the next line. A failed ASSERT returns from runCases, so the rows
        // after it are not run.
        ASSERT_EQ(presenter.shown.size(), 1u);
        expectRecord(presenter.shown[0], *c.record);
        // The controller has to pass itself as the observer, because clicks on the popup come back
        // through onClickNotifcation.
        EXPECT_EQ(presenter.last_observer, &controller);
      } else {
        EXPECT_TRUE(presenter.shown.empty());
        if (!c.drop_log.empty()) {
          EXPECT_TRUE(log.contains(c.drop_log)) << c.drop_log;
        }
      }
    }
  }
};

// Closes the gate shared by tasks, calendar, news and system messages. The type 23 row below is
// still shown with it, so group notices do not depend on this flag.
const std::string kOtherOff = R"({"is_other_remind":0})";

// With gid 5, task 77, floor 3 and pid 8 the content gains the prefix "3#" and the right-click
// address becomes /5/T77.html?floor=3&follow=1&pid=8; floor 0 drops both the prefix and the query.
// The letter follows the id present: T task, A apply, R report, H activity, V vote, with report
// winning over vote and activity over vote. Lenient reading has limits: gid "5" and task "77x"
// count as 5 and 77, but floor "4" and unreads "5" fall back to 0.
TEST_F(VokkoControllerTest, TaskEvents) {
  // The left-click address depends on the gid alone, so the rows with gid 5 share it.
  const std::string left = "https://team.t/5?mode=notice";
  runCases({
      {"floor 3", "",
       R"({"type":801001,"data":{"user_name":"韩梅","gid":5,"subject":"周报","floor_id":3,"content":"已提交","pid":8,"task_id":77,"unreads":2}})",
       Expected{1, "周报", "3#  韩梅 已提交", 2, "", left,
                "https://team.t/5/T77.html?floor=3&follow=1&pid=8"},
       ""},
      {"floor 0, numeric text gid and id", "",
       R"({"type":801001,"data":{"user_name":"韩梅","gid":"5","floor_id":0,"content":"c","task_id":"77x"}})",
       Expected{1, "", "韩梅 c", 0, "", left, "https://team.t/5/T77.html"}, ""},
      {"empty user name", "",
       R"({"type":801001,"data":{"user_name":"","gid":5,"content":"c","apply_id":3}})",
       Expected{1, "", "c", 0, "", left, "https://team.t/5/A3.html"}, ""},
      {"report before vote", "",
       R"({"type":801001,"data":{"user_name":"u","gid":5,"content":"c","vote_id":4,"report_id":9}})",
       Expected{1, "", "u c", 0, "", left, "https://team.t/5/R9.html"}, ""},
      {"activity and vote letters", "",
       R"({"type":801001,"data":{"user_name":"u","gid":5,"content":"c","act_id":1,"vote_id":4}})",
       Expected{1, "", "u c", 0, "", left, "https://team.t/5/H1.html"}, ""},
      {"vote", "", R"({"type":801001,"data":{"user_name":"u","gid":5,"content":"c","vote_id":4}})",
       Expected{1, "", "u c", 0, "", left, "https://team.t/5/V4.html"}, ""},
      {"is_display text 0 is shown", "",
       R"({"type":801001,"data":{"user_name":"u","gid":5,"content":"c","task_id":1,"is_display":"0"}})",
       Expected{1, "", "u c", 0, "", left, "https://team.t/5/T1.html"}, ""},
      {"is_display false", "",
       R"({"type":801001,"data":{"user_name":"u","task_id":1,"is_display":false}})", std::nullopt,
       "[Vokko]HandleTask is_display is 0, so return"},
      {"user name a number", "", R"({"type":801001,"data":{"user_name":12,"task_id":1}})",
       std::nullopt, ""},
      {"no sub-type", "", R"({"type":801001,"data":{"user_name":"u","task_id":null}})",
       std::nullopt, "[vokko] HandleTask can't find subtype!"},
      {"other notifications off", kOtherOff,
       R"({"type":801001,"data":{"user_name":"u","task_id":1}})", std::nullopt,
       "[vokko]HandleTask show_other_notification_ is false"},
      {"tasks off", R"({"is_notify_task":false})",
       R"({"type":801001,"data":{"user_name":"u","task_id":1}})", std::nullopt,
       "[vokko]HandleTask notify_task_ is false"},
      {"wrong kinds keep defaults", "",
       R"({"type":801001,"data":{"user_name":"u","gid":[1],"subject":3,"floor_id":"4","content":{},"pid":"x","task_id":true,"unreads":"5"}})",
       Expected{1, "", "u ", 0, "", "https://team.t/0?mode=notice", "https://team.t/0/T1.html"},
       ""},
  });
}

// Calendar events are stricter than tasks: an unread count above 0, subject, content, cal_id,
// start_time and floor are needed, and a missing one drops the event with its own log line. The
// right-click path is gid, source user, start time and C plus cal_id, so the full row gives
// /6/2/1700/C9, and reply_id 4 becomes pid=4.
TEST_F(VokkoControllerTest, CalendarEvents) {
  // A JSON fragment without braces or an unread count. Rows put their own fields before it and
  // close both objects after it, so the row that adds nothing tests a missing count.
  const std::string full =
      R"("gid":"6","source_user_id":2,"subject":"会议","content":"评论","cal_id":9,"start_time":1700,"floor":2,"reply_id":4)";
  // The url parameter is percent-encoded; decoded it reads /6/calendar?bnote=1.
  const std::string left = "https://team.t/6?m=l&url=%2F6%2Fcalendar%3Fbnote%3D1";
  runCases({
      {"with floor", "", R"({"type":801008,"data":{"unread":3,)" + full + "}}",
       Expected{2, "会议", "2# 评论", 3, "", left,
                "https://team.t/6/2/1700/C9?floor=2&follow=1&note=1&pid=4"},
       ""},
      {"no unread", "", R"({"type":801008,"data":{)" + full + "}}", std::nullopt,
       "[vokko]HandleProgram unread_count = 0. because unread count is not more than 0,so "
       "return."},
      {"hidden", "", R"({"type":801008,"data":{"unread":1,"is_display":0,)" + full + "}}",
       std::nullopt, "[vokko]HandleProgram is_display is 0, so return."},
      {"subject of another kind", "",
       R"({"type":801008,"data":{"unread":1,"subject":1,"content":"c","cal_id":1,"start_time":1,"floor":0}})",
       std::nullopt, "[vokko]HandleProgram failed when analysis subject."},
      {"content missing", "",
       R"({"type":801008,"data":{"unread":1,"subject":"s","cal_id":1,"start_time":1,"floor":0}})",
       std::nullopt, "[vokko]HandleProgram failed when analysis content."},
      {"cal_id text", "",
       R"({"type":801008,"data":{"unread":1,"subject":"s","content":"c","cal_id":"1","start_time":1,"floor":0}})",
       std::nullopt, "[vokko]HandleProgram failed when analysis cal_id."},
      {"start_time missing", "",
       R"({"type":801008,"data":{"unread":1,"subject":"s","content":"c","cal_id":1,"floor":0}})",
       std::nullopt, "[vokko]HandleProgram failed when analysis start_time."},
      {"floor missing", "",
       R"({"type":801008,"data":{"unread":1,"subject":"s","content":"c","cal_id":1,"start_time":1}})",
       std::nullopt, "[vokko]HandleProgram failed when analysis floor_id."},
      {"calendar off", R"({"is_notify_calendar":0})",
       R"({"type":801008,"data":{"unread":3,)" + full + "}}", std::nullopt,
       "[vokko]HandleProgram notify_calendar_ is false"},
      {"other notifications off", kOtherOff, R"({"type":801008,"data":{"unread":3,)" + full + "}}",
       std::nullopt, "[vokko]HandleProgram show_other_notification_ is false"},
  });
}

// The unread count comes from at_count here. The gid is checked before it, which the row with gid
// 0 and a bad at_count pins down by its log line. Unlike cal_id, news_id has to be text: "31"
// gives I31.html, while the number 31 drops the event. The comment id passes into pid unchanged,
// as c5.
TEST_F(VokkoControllerTest, NewsEvents) {
  // Decoded, the url parameter reads /8/news/main?showFrameDG=1.
  const std::string left = "https://team.t/8?m=l&url=%2F8%2Fnews%2Fmain%3FshowFrameDG%3D1";
  runCases({
      {"with floor", "",
       R"({"type":801011,"data":{"gid":"8","subject":"公告","content":"回复","floor":2,"comment_id":"c5","at_count":1,"news_id":"31"}})",
       Expected{3, "公告", "2# 回复", 1, "", left,
                "https://team.t/8/I31.html?floor=2&follow=1&pid=c5"},
       ""},
      {"no floor", "",
       R"({"type":801011,"data":{"gid":8,"content":"回复","at_count":4,"news_id":"31"}})",
       Expected{3, "", "回复", 4, "", left, "https://team.t/8/I31.html"}, ""},
      {"gid 0 first", "", R"({"type":801011,"data":{"gid":0,"at_count":"bad"}})", std::nullopt,
       "[vokko]HandleInfo gid == 0 ,so return"},
      {"gid of another kind", "", R"({"type":801011,"data":{"gid":[8]}})", std::nullopt,
       "[vokko]HandleInfo gid == 0 ,so return"},
      {"news id a number", "", R"({"type":801011,"data":{"gid":8,"at_count":1,"news_id":31}})",
       std::nullopt, "[vokko]HandleInfo failed when analysis news_id."},
      {"no at count", "", R"({"type":801011,"data":{"gid":8,"news_id":"31"}})", std::nullopt,
       "[vokko]HandleInfo unread_count = 0. because unread count is not more than 0,so return."},
      {"hidden", "", R"({"type":801011,"data":{"gid":8,"is_display":0}})", std::nullopt,
       "[vokko]HandleInfo is_display is 0, so return."},
      {"news off", R"({"is_notify_info":0})",
       R"({"type":801011,"data":{"gid":8,"at_count":1,"news_id":"31"}})", std::nullopt,
       "[vokko]HandleInfo notify_info_ is false"},
      {"other notifications off", kOtherOff,
       R"({"type":801011,"data":{"gid":8,"at_count":1,"news_id":"31"}})", std::nullopt,
       "[vokko]HandleInfo show_other_notification_ is false"},
  });
}

// The group name becomes the record's subject and the event's subject its content. Unreads as the
// text "3" counts as 3 here, though the task handler reads text there as 0. is_display 0 does not
// hide a system message, and the record carries no click addresses.
TEST_F(VokkoControllerTest, SystemEvents) {
  runCases({
      {"shown", "",
       R"({"type":801003,"data":{"unreads":"3","gp_name":"研发部","subject":"系统维护"}})",
       Expected{5, "研发部", "系统维护", 3, "", "", ""}, ""},
      {"is_display is not read", "",
       R"({"type":801003,"data":{"unreads":1,"is_display":0,"gp_name":7}})",
       Expected{5, "", "", 1, "", "", ""}, ""},
      {"no unread", "", R"({"type":801003,"data":{"gp_name":"g"}})", std::nullopt,
       "[vokko]HandleSystem unread_count = 0. because unread count is not more than 0,so "
       "return."},
      {"system off", R"({"is_notify_system":0})", R"({"type":801003,"data":{"unreads":1}})",
       std::nullopt, "[vokko]HandleSystem notify_system_ is false"},
      {"other notifications off", kOtherOff, R"({"type":801003,"data":{"unreads":1}})",
       std::nullopt, "[vokko]HandleSystem show_other_notification_ is false"},
  });
}

// Types 23, 24 and 101002 all give records of type 6. A topic links to t-<_qid>-<tid>.html, so "7"
// and "56" give t-7-56.html, and a missing _qid counts as 0. A numeric user name is turned into
// text here, whereas in a task event it drops the event. The resume links are http although the
// main-site setting is https, so their scheme does not follow the setting.
TEST_F(VokkoControllerTest, GroupNoticeTopicAndResumeEvents) {
  // Expected on both buttons of a group notice, but on the left one alone for a topic.
  const std::string notice = "https://www.t/?ac=chat#key=notice&type=N24";
  runCases({
      {"notice, shown with other notifications off", kOtherOff,
       R"({"type":23,"data":{"body_message":"放假","gp_name":"全员群","user_face":"http://f/1.png","unread":2}})",
       Expected{6, "全员群", "放假", 2, "http://f/1.png", notice, notice}, ""},
      {"topic with a numeric user name", "",
       R"({"type":24,"data":{"body_message":"b","user_name":1234,"tid":"56","_qid":"7","unread":1}})",
       Expected{6, "1234", "b", 1, "", notice, "http://bbs.t/t-7-56.html"}, ""},
      {"topic with a number tid", "",
       R"({"type":24,"data":{"user_name":"李","tid":56,"unread":1}})",
       Expected{6, "李", "", 1, "", notice, "http://bbs.t/t-0-56.html"}, ""},
      {"topic with a user name of another kind", "",
       R"({"type":24,"data":{"user_name":[1],"tid":5,"unread":1}})",
       Expected{6, "", "", 1, "", notice, "http://bbs.t/t-0-5.html"}, ""},
      {"topic with a boolean tid, a number like every boolean", "",
       R"({"type":24,"data":{"user_name":"李","tid":true,"unread":1}})",
       Expected{6, "李", "", 1, "", notice, "http://bbs.t/t-0-1.html"}, ""},
      {"topic without tid", "", R"({"type":24,"data":{"user_name":"李","tid":{},"unread":1}})",
       std::nullopt, "[vokko]HandleFornum failed when analysis tid."},
      {"resume", "", R"({"type":101002,"data":{"gp_name":"简历","_qid":42,"unread":1}})",
       Expected{6, "简历", "", 1, "", "http://www.t/42/setting/resume",
                "http://www.t/42/setting/resume"},
       ""},
      {"no unread", "", R"({"type":23,"data":{"gp_name":"g"}})", std::nullopt,
       "[vokko]HandleFornum unread_count = 0. because unread count is not more than 0,so "
       "return."},
      {"hidden", "", R"({"type":23,"data":{"is_display":0,"unread":1}})", std::nullopt,
       "[vokko]HandleFornum is_display is 0, so return."},
  });
}

// Bad envelopes come first: empty text and broken JSON are logged, while an array, a type given as
// text or data that is no object is dropped with no line expected. The remaining rows are
// well-formed events that must not produce a popup.
TEST_F(VokkoControllerTest, EventsThatAreNotShown) {
  runCases({
      {"empty", "", "", std::nullopt, "[vokko]analysisLongConnectMsg msg length is 0"},
      {"not JSON", "", "{oops", std::nullopt,
       "[vokko]analysisLongConnectMsg NSJSONSerialization failed!"},
      {"array", "", "[1,2]", std::nullopt, ""},
      {"type as text", "", R"({"type":"801003","data":{"unreads":1}})", std::nullopt, ""},
      {"data not an object", "", R"({"type":801003,"data":[1]})", std::nullopt, ""},
      {"unlisted type", "", R"({"type":5,"data":{"unreads":1}})", std::nullopt, ""},
      {"file event", "", R"({"type":801028,"data":{"unreads":1}})", std::nullopt, ""},
      {"read message", "", R"({"type":101,"data":{}})", std::nullopt, ""},
      {"team info", "", R"({"type":90,"data":{}})", std::nullopt, ""},
  });
}

// Chat messages enter by their own method and have their own gate, is_vokko_remind. An unreadCount
// given as text fails the parse.
TEST_F(VokkoControllerTest, ChatMessageNotifications) {
  RecordingPresenter presenter;
  VokkoController controller(siteSettings(), presenter);
  platform::LogCapture log;
  controller.onVokkoNotification(R"({"unreadCount":2,"key":"k","title":"t","gid":3})");
  ASSERT_EQ(presenter.shown.size(), 1u);
  EXPECT_EQ(presenter.shown[0].notify_type_(), 7);
  controller.onVokkoNotification(R"({"unreadCount":"2"})");
  EXPECT_TRUE(log.contains("[VokkoController]onVokkoNotification msg analysisMsg failed"));
  controller.onVokkoSettingChanged(R"({"is_vokko_remind":0})");
  // This message would parse, so the flag is what stops it. The count below still being 1 covers
  // both refused messages.
  controller.onVokkoNotification(R"({"unreadCount":2})");
  EXPECT_TRUE(log.contains("[VokkoController]onVokkoNotification show_msg_notification_ is false"));
  EXPECT_EQ(presenter.shown.size(), 1u);
}

// A setting that is absent or of the wrong kind must leave its flag as it was. System events serve
// as the probe: one popup more means that their flags are still on.
TEST_F(VokkoControllerTest, SettingsChangeOnlyTheFlagsTheyHold) {
  RecordingPresenter presenter;
  VokkoController controller(siteSettings(), presenter);
  platform::LogCapture log;
  controller.onVokkoSettingChanged(R"({"is_audio":false})");
  controller.onVokkoLongConnectMsg(R"({"type":801003,"data":{"unreads":1}})");
  EXPECT_EQ(presenter.shown.size(), 1u);  // the other flags stayed on
  controller.onVokkoSettingChanged("not json");
  // Text is not accepted as a flag value, so "0" leaves system messages on and the next event is
  // shown.
  controller.onVokkoSettingChanged(R"({"is_audio":"1","is_notify_system":"0"})");
  controller.onVokkoLongConnectMsg(R"({"type":801003,"data":{"unreads":1}})");
  EXPECT_EQ(presenter.shown.size(), 2u);
  controller.onVokkoSettingChanged(R"({"is_audio":2})");
  // Four settings calls give four reports, so the presenter is told the current value even after a
  // failed parse. The values run false from the first call, false twice more because "not json"
  // and the text "1" change nothing, then true because 2 counts as on.
  EXPECT_EQ(presenter.audio, (std::vector<bool>{false, false, false, true}));
  EXPECT_TRUE(log.contains("[Vokko]parseVokkoSetting parse value failed!"));
  EXPECT_FALSE(controller.parseVokkoSetting(""));
  EXPECT_FALSE(controller.parseVokkoSetting("[]"));
}

// Four calls leave two marks. An object without usable fields is still passed on, as an empty key
// and mid, while empty text and an array stop before the presenter.
TEST_F(VokkoControllerTest, ReadPositionsGoToThePopups) {
  RecordingPresenter presenter;
  VokkoController controller(siteSettings(), presenter);
  platform::LogCapture log;
  controller.onVokkoSetReadMid(R"({"key":"g_1","mid":"900"})");
  controller.onVokkoSetReadMid(R"({"key":5})");
  controller.onVokkoSetReadMid("");
  controller.onVokkoSetReadMid("[1]");
  EXPECT_EQ(presenter.read_marks,
            (std::vector<std::pair<std::string, std::string>>{{"g_1", "900"}, {"", ""}}));
  EXPECT_TRUE(log.contains("[Vokko]onVokkoSetReadMid msg length is 0, so return."));
  EXPECT_TRUE(log.contains("[Vokko]onVokkoSetReadMid parse msg failed!"));
}

// Covers both mouse buttons for each popup kind, then the chat popup, whose command is JSON, and
// last two clicks that must send nothing.
TEST_F(VokkoControllerTest, ClicksBecomeHostCommands) {
  RecordingPresenter presenter;
  VokkoController controller(siteSettings(), presenter);
  // Its address serves as an identity: the callback must receive the same pointer that setCallback
  // was given.
  int user_data = 0;
  controller.setCallback(&recordCallback, &user_data);
  const std::string notice = "https://www.t/?ac=chat#key=notice&type=N24";
  struct Case {
    int32_t kind;
    bool left;
    int32_t command;
    std::string data;
  };
  // For kinds 1 to 3 a left click sends 61 with a short code and a right click sends 62 with the
  // record's right-click address. Kind 5 sends the same for both buttons. Kind 6 expects the fixed
  // notice address, not the left-6 or right-6 put into the record.
  const Case cases[] = {
      {1, true, 61, "1"},        {1, false, 62, "right-1"}, {2, true, 61, "3"},
      {2, false, 62, "right-2"}, {3, true, 61, "4"},        {3, false, 62, "right-3"},
      {5, true, 61, "2"},        {5, false, 61, "2"},       {6, true, 62, notice},
      {6, false, 62, notice},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + (c.left ? " left" : " right"));
    callbacks().clear();
    NotifyInfo info;
    info.set_notify_type_(c.kind);
    // Made-up addresses that name their field and kind, so the received data shows which field was
    // used.
    info.set_str_left_click_url_("left-" + std::to_string(c.kind));
    info.set_str_right_click_url_("right-" + std::to_string(c.kind));
    controller.onClickNotifcation(info, c.left);
    ASSERT_EQ(callbacks().size(), 1u);
    EXPECT_EQ(callbacks()[0].command, c.command);
    EXPECT_EQ(callbacks()[0].data, c.data);
    // The length is in bytes and leaves out the terminating zero.
    EXPECT_EQ(callbacks()[0].length, static_cast<int32_t>(c.data.size()));
    EXPECT_EQ(callbacks()[0].user_data, &user_data);
  }

  // Both buttons open the chat. The gid arrives as the text "12" and leaves as the number 12.
  for (const bool left : {true, false}) {
    callbacks().clear();
    auto chat = NotifyInfo::analysisMsg(R"({"unreadCount":1,"key":"g_12","gid":"12"})", false);
    controller.onClickNotifcation(*chat, left);
    ASSERT_EQ(callbacks().size(), 1u);
    EXPECT_EQ(callbacks()[0].command, 39);
    EXPECT_EQ(callbacks()[0].data, R"({"data":{"type":"open_chat","id":"g_12","gid":12}})");
  }

  platform::LogCapture log;
  callbacks().clear();
  // A chat record without a key or gid has no conversation to open, so no command may follow.
  controller.onClickNotifcation(*NotifyInfo::analysisMsg(R"({"unreadCount":1})", false), true);
  NotifyInfo unknown;
  // Kind 4 is absent from the table above; a click on it must be ignored.
  unknown.set_notify_type_(4);
  controller.onClickNotifcation(unknown, true);
  EXPECT_TRUE(callbacks().empty());
  EXPECT_TRUE(log.contains("NSJSONSerialization failed"));
}

// A cached picture is stored as avatar_, the MD5 of its address, and .png. Either notice type must
// delete the file for the user's own address and keep a file made from another address.
TEST_F(VokkoControllerTest, AvatarNoticesRefreshTheUsersCachedPictures) {
  // The process id keeps test processes running at the same time out of each other's directory.
  const auto dir =
      std::filesystem::temp_directory_path() / ("vokko-avatar-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  platform::testing::ScopedEnvironment env;
  // Set before the first getUserAvatarPath call below, so the pictures are meant to land in the
  // directory that the test removes at the end.
  env.set("MAC_CHROMIUM_TMPDIR", dir.string());
  Controller& host = Controller::getInstance();
  const std::string mine = "https://img.t/face_m.png";
  const std::string other = "https://img.t/other_m.png";
  host.setUserAvatarUrls({mine});
  for (const int type : {599999, 601009}) {
    SCOPED_TRACE(type);
    for (const auto& address : {mine, other}) {
      // Written again for both types, since the first pass deletes the user's own picture. ASSERT
      // stops the test here because a file that was never written would make the deletion check
      // pass for nothing.
      ASSERT_TRUE(platform::writeFileAtomically(
          host.getUserAvatarPath("avatar_" + md5(address) + ".png"), "png"));
    }
    RecordingPresenter presenter;
    VokkoController controller(siteSettings(), presenter);
    controller.onVokkoLongConnectMsg(R"({"type":)" + std::to_string(type) + R"(,"data":{}})");
    EXPECT_FALSE(std::filesystem::exists(host.getUserAvatarPath("avatar_" + md5(mine) + ".png")));
    EXPECT_TRUE(std::filesystem::exists(host.getUserAvatarPath("avatar_" + md5(other) + ".png")));
    EXPECT_TRUE(presenter.shown.empty());
  }
  // The host controller is a process-wide instance, so the address is taken out again for tests
  // that run later.
  host.setUserAvatarUrls({});
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace trellis
