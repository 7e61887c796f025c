/*
 * Turns the JSON events delivered by the host into popup records, and popup clicks back into host
 * commands. onVokkoLongConnectMsg picks a handler by event type; those that make a popup check
 * their conditions, fill a NotifyInfo and pass it to show, which names this controller as the
 * observer. Chat messages take a shorter way through NotifyInfo::analysisMsg. A click returns
 * through onClickNotifcation and ends in DoCallBack, so setCallback has to run before a click can
 * reach the host. onVokkoSettingChanged updates the switches that later events consult.
 */
#include "trellis/chat/vokko_controller.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "platform/base/leading_integer.h"
#include "platform/base/log.h"
#include "trellis/chat/notification_manager.h"
#include "trellis/core/controller.h"

namespace trellis {
namespace {

using platform::Json;
using platform::JsonReader;

// The readers of the service's event values: a key that is absent, null or of another kind
// gives the default.
std::string text(const JsonReader& data, std::string_view key, std::string fallback = {}) {
  // `fallback` is both the default and the output, so a read that fails returns it as it came in.
  data.readString(key, fallback);
  return fallback;
}

int32_t number(const JsonReader& data, std::string_view key, int32_t fallback = 0) {
  data.readInt32(key, fallback);
  return fallback;
}

// Clamps instead of wrapping: 5000000000 becomes 2147483647, not an unrelated smaller number.
int32_t toInt32(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// For ids that may arrive as a number or as text. The value is read in 64 bits and then clamped to
// the 32 bits used by the callers.
int32_t numberOrNumericText(const JsonReader& data, std::string_view key, int32_t fallback = 0) {
  int64_t value = fallback;
  data.readNumberOrNumericText(key, value);
  return toInt32(value);
}

// An explicit JSON null counts as absent, so HandleTask does not choose a subtype from it.
bool present(const JsonReader& data, std::string_view key) {
  const Json* value = data.member(key);
  return value && !value->is_null();
}

// "is_display" stops an event only when it is a number (or boolean) with the value 0.
bool isHidden(const JsonReader& data) {
  int32_t display = 1;
  return data.readInt32("is_display", display) && display == 0;
}

// Floor 3 with "done" gives "3# done"; 0 and the -1 used for a missing floor leave the content as
// it is.
std::string withFloor(int32_t floor, const std::string& content) {
  return floor >= 1 ? std::to_string(floor) + "# " + content : content;
}

std::string str(int64_t value) {
  return std::to_string(value);
}

// A key an event cannot do without; its failure line names it.
bool required(bool read, const char* handler, const char* key) {
  // Hands the read result back, so calls can be chained with || and the first failure both logs
  // its key and ends the chain.
  if (!read) {
    platform::logf("[vokko]%s failed when analysis %s.", handler, key);
  }
  return read;
}

// Events without a positive unread count show nothing.
bool isPositiveCount(const char* handler, int32_t count) {
  if (count > 0) {
    return true;
  }
  platform::logf("[vokko]%s unread_count = %d. because unread count is not more than 0,so return.",
                 handler, count);
  return false;
}

}  // namespace

VokkoController& VokkoController::getInstance() {
  // Lives until the process ends, like the popups that call it back.
  static VokkoController* instance =
      new VokkoController(platform::Settings::instance(), NotificationManager::getInstance());
  return *instance;
}

// The presenter is held by reference and not owned; it must outlive this controller.
VokkoController::VokkoController(platform::Settings settings, NotificationPresenter& presenter)
    : settings_(std::move(settings)), presenter_(presenter) {}

// The pointer pair is kept as given, so `userdata` must stay valid for as long as the callback is
// set. A null callback makes DoCallBack log the command and deliver nothing.
void VokkoController::setCallback(HostCallback callback, void* userdata) {
  callback_ = callback;
  userdata_ = userdata;
}

// The callers add their own slash after the host, so the setting is expected without one at its
// end.
std::string VokkoController::teamSite() const {
  return settings_.text("kTeamSiteHost");
}

std::string VokkoController::mainSiteNoticeUrl() const {
  return settings_.text("kMainSiteHost") + "/?ac=chat#key=notice&type=N24";
}

// The general switch is tested before the one for the kind, so when both are off the log names the
// general one. `kind_flag` serves the log line alone.
bool VokkoController::startHandler(const char* handler,
                                   bool kind_enabled,
                                   const char* kind_flag) const {
  if (!show_other_notification_) {
    platform::logf("[vokko]%s show_other_notification_ is false", handler);
    return false;
  }
  if (!kind_enabled) {
    platform::logf("[vokko]%s %s is false", handler, kind_flag);
    return false;
  }
  platform::logf("[Vokko]%s start", handler);
  return true;
}

// Passing `this` as the observer is what brings the popup's clicks back to onClickNotifcation, so
// the controller must live as long as a popup may call it.
void VokkoController::show(NotifyInfo info) {
  presenter_.showMsg(info, this);
}

void VokkoController::onVokkoLongConnectMsg(const std::string& message) {
  platform::logf("[Vokko]onVokkoLongConnectMsg msg is %s", message.c_str());
  if (message.empty()) {
    platform::logf("[vokko]analysisLongConnectMsg msg length is 0");
    return;
  }
  const auto json = platform::parseJson(message);
  if (!json) {
    platform::logf("[vokko]analysisLongConnectMsg NSJSONSerialization failed!");
    return;
  }
  if (!json->is_object()) {
    return;
  }
  const JsonReader event(*json);
  // A missing or unreadable type gives 0, which falls to the default case and is ignored.
  const int32_t type = number(event, "type");
  // `data` points into the parsed document. The handlers run before that document goes out of
  // scope and must not keep the reference.
  const Json* data = event.member("data");
  if (!data || !data->is_object()) {
    return;
  }
  switch (type) {
    case 23:
    case 24:
    case 101002:
      HandleFornum(*data, type);
      break;
    case 90:
      HandleTeamInfoUpdate(*data);
      break;
    case 101:
      HandleReadMsg(*data);
      break;
    case 599999:
    // The payload is not used here, yet the event still needs an object under "data" to get this
    // far.
    case 601009:
      refreshUserAvatar();
      break;
    case 801001:
      HandleTask(*data);
      break;
    case 801003:
      HandleSystem(*data);
      break;
    case 801008:
      HandleProgram(*data);
      break;
    case 801011:
      HandleInfo(*data);
      break;
    case 801028:
      HandleFile(*data);
      break;
    default:
      break;
  }
}

void VokkoController::refreshUserAvatar() {
  // The cache names its files after the picture's address, so the user's own addresses are
  // what finds the stale file.
  Controller& controller = Controller::getInstance();
  for (const std::string& address : controller.userAvatarUrls()) {
    controller.forgetUserAvatar(address);
  }
}

// Builds a kind 1 popup. The name must be present as text, though it may be empty, and at least
// one subtype key must be present; otherwise nothing is shown.
void VokkoController::HandleTask(const Json& json) {
  if (!startHandler("HandleTask", notify_task_, "notify_task_")) {
    return;
  }
  const JsonReader data(json);
  if (isHidden(data)) {
    platform::logf("[Vokko]HandleTask is_display is 0, so return");
    return;
  }
  std::string user_name;
  if (!data.readString("user_name", user_name)) {
    return;
  }
  const int32_t gid = numberOrNumericText(data, "gid");
  // -1 stands for a missing floor. Both it and 0 leave the floor out of the text and the link.
  const int32_t floor_id = number(data, "floor_id", -1);
  const std::string content = text(data, "content");
  const int32_t pid = number(data, "pid");

  // The order has two meanings: position plus one is the subtype, matching the letters in
  // getUrlByTaskType, and an earlier key wins when several are present. Add new keys at the end,
  // together with their letter and range check.
  static constexpr std::string_view kSubTypeKeys[] = {"task_id", "report_id", "apply_id", "act_id",
                                                      "vote_id"};
  int32_t sub_type = 0;
  // With report_id alone, i reaches 1 and sub_type becomes 2, which getUrlByTaskType maps to the
  // letter R.
  for (size_t i = 0; i < std::size(kSubTypeKeys) && sub_type == 0; ++i) {
    if (present(data, kSubTypeKeys[i])) {
      sub_type = static_cast<int32_t>(i) + 1;
    }
  }
  if (sub_type == 0) {
    platform::logf("[vokko] HandleTask can't find subtype!");
    return;
  }
  // A key that is present but holds no usable number gives id 0, and the popup is still shown.
  const int32_t id = numberOrNumericText(data, kSubTypeKeys[sub_type - 1]);

  std::string line;
  // Floor 3, name "Li" and content "done" give "3#  Li done", with two spaces after the sign. An
  // empty name is handled separately below to avoid a leading space.
  if (floor_id >= 1) {
    line = str(floor_id) + "#  " + user_name + " " + content;
  } else if (user_name.empty()) {
    line = content;
  } else {
    line = user_name + " " + content;
  }

  NotifyInfo info;
  info.set_notify_type_(1);
  info.set_str_subject_(text(data, "subject"));
  info.set_str_content_(std::move(line));
  info.set_unread_count_(number(data, "unreads"));
  info.set_str_right_click_url_(getUrlByTaskType(sub_type, gid, id, floor_id, pid));
  info.set_str_left_click_url_(teamSite() + "/" + str(gid) + "?mode=notice");
  show(std::move(info));
}

// Builds the page link for one subtype. Subtype 1, gid 5, id 77, floor 3 and pid 0 give the team
// site followed by "/5/T77.html?floor=3&follow=1&pid=0"; without a positive floor the link ends at
// ".html".
std::string VokkoController::getUrlByTaskType(int32_t sub_type,
                                              int32_t gid,
                                              int32_t id,
                                              int32_t floor_id,
                                              int32_t pid) const {
  static constexpr char kPageLetters[] = "TRAHV";
  // Keeps the index within the five letters; anything outside 1 to 5 yields an empty link.
  if (sub_type < 1 || sub_type > 5) {
    return {};
  }
  std::string url =
      teamSite() + "/" + str(gid) + "/" + kPageLetters[sub_type - 1] + str(id) + ".html";
  if (floor_id > 0) {
    url += "?floor=" + str(floor_id) + "&follow=1&pid=" + str(pid);
  }
  return url;
}

// Builds a kind 2 popup. The unread count and is_display are checked before the required keys, so
// an event that would not be shown anyway logs no missing key.
void VokkoController::HandleProgram(const Json& json) {
  if (!startHandler("HandleProgram", notify_calendar_, "notify_calendar_")) {
    return;
  }
  const JsonReader data(json);
  const int32_t unread = number(data, "unread");
  if (!isPositiveCount("HandleProgram", unread)) {
    return;
  }
  const int32_t gid = numberOrNumericText(data, "gid");
  if (isHidden(data)) {
    platform::logf("[vokko]HandleProgram is_display is 0, so return.");
    return;
  }
  const int32_t source_user_id = number(data, "source_user_id");
  std::string subject, content;
  int32_t cal_id = 0, start_time = 0, floor = 0;
  constexpr const char* kHandler = "HandleProgram";
  // The chain stops at the first key that cannot be read, so at most one failure line is logged
  // and no half-filled popup appears.
  if (!required(data.readString("subject", subject), kHandler, "subject") ||
      !required(data.readString("content", content), kHandler, "content") ||
      !required(data.readInt32("cal_id", cal_id), kHandler, "cal_id") ||
      !required(data.readInt32("start_time", start_time), kHandler, "start_time") ||
      !required(data.readInt32("floor", floor), kHandler, "floor_id")) {
    return;
  }
  const int32_t reply_id = number(data, "reply_id");

  NotifyInfo info;
  info.set_notify_type_(2);
  info.set_str_subject_(std::move(subject));
  info.set_str_content_(withFloor(floor, content));
  info.set_unread_count_(unread);
  // With gid 5, source_user_id 9, start_time 1700, cal_id 4, floor 2 and no reply_id, the path is
  // "/5/9/1700/C4?floor=2&follow=1&note=1&pid=0".
  info.set_str_right_click_url_(teamSite() + "/" + str(gid) + "/" + str(source_user_id) + "/" +
                                str(start_time) + "/C" + str(cal_id) + "?floor=" + str(floor) +
                                "&follow=1&note=1&pid=" + str(reply_id));
  // The inner address is percent-encoded so that its own ? and = stay inside the url parameter;
  // for gid 5 it decodes to "/5/calendar?bnote=1".
  info.set_str_left_click_url_(teamSite() + "/" + str(gid) + "?m=l&url=%2F" + str(gid) +
                               "%2Fcalendar%3Fbnote%3D1");
  show(std::move(info));
}

// Builds a kind 3 popup. Its count comes from at_count, and an event without a positive one is
// dropped.
void VokkoController::HandleInfo(const Json& json) {
  if (!startHandler("HandleInfo", notify_info_, "notify_info_")) {
    return;
  }
  const JsonReader data(json);
  const int32_t gid = numberOrNumericText(data, "gid");
  // Both links are built from the gid, so a missing or unreadable one, which reads as 0, ends the
  // event.
  if (gid == 0) {
    platform::logf("[vokko]HandleInfo gid == 0 ,so return");
    return;
  }
  if (isHidden(data)) {
    platform::logf("[vokko]HandleInfo is_display is 0, so return.");
    return;
  }
  std::string subject = text(data, "subject");
  const std::string content = text(data, "content");
  const int32_t floor = number(data, "floor", -1);
  const std::string comment_id = text(data, "comment_id");
  const int32_t at_count = number(data, "at_count");
  if (!isPositiveCount("HandleInfo", at_count)) {
    return;
  }
  std::string news_id_text;
  if (!required(data.readString("news_id", news_id_text), "HandleInfo", "news_id")) {
    return;
  }
  // The id arrives as text and is turned into an integer, so the link gets a plain number and not
  // the raw text.
  const int32_t news_id = platform::leadingInteger32(news_id_text);

  std::string right = teamSite() + "/" + str(gid) + "/I" + str(news_id) + ".html";
  // comment_id is text and goes into the link as received; it is empty when the event has none.
  if (floor > 0) {
    right += "?floor=" + str(floor) + "&follow=1&pid=" + comment_id;
  }
  NotifyInfo info;
  info.set_notify_type_(3);
  info.set_str_subject_(std::move(subject));
  info.set_str_content_(withFloor(floor, content));
  info.set_unread_count_(at_count);
  info.set_str_right_click_url_(std::move(right));
  info.set_str_left_click_url_(teamSite() + "/" + str(gid) + "?m=l&url=%2F" + str(gid) +
                               "%2Fnews%2Fmain%3FshowFrameDG%3D1");
  show(std::move(info));
}

void VokkoController::HandleFile(const Json&) {}

// Builds a kind 5 popup. It carries no links, because a click on this kind opens a notice list
// chosen by the kind itself.
void VokkoController::HandleSystem(const Json& json) {
  if (!startHandler("HandleSystem", notify_system_, "notify_system_")) {
    return;
  }
  const JsonReader data(json);
  const int32_t unreads = numberOrNumericText(data, "unreads");
  if (!isPositiveCount("HandleSystem", unreads)) {
    return;
  }
  NotifyInfo info;
  info.set_notify_type_(5);
  info.set_str_subject_(text(data, "gp_name"));
  info.set_str_content_(text(data, "subject"));
  info.set_unread_count_(unreads);
  show(std::move(info));
}

void VokkoController::HandleReadMsg(const Json&) {
  platform::logf("[Vokko]HandleReadMsg");
}

void VokkoController::HandleTeamInfoUpdate(const Json&) {
  platform::logf("[Vokko]HandleTeamInfoUpdate");
}

// Builds a kind 6 popup for three event types, which differ in where the title comes from and
// which pages the links name. `type` is the value the dispatcher switched on.
void VokkoController::HandleFornum(const Json& json, int32_t type) {
  platform::logf("[Vokko]HandleFornum start");
  const JsonReader data(json);
  std::string body_message = text(data, "body_message");
  if (isHidden(data)) {
    platform::logf("[vokko]HandleFornum is_display is 0, so return.");
    return;
  }
  std::string title, avatar, left, right;
  if (type == 23) {
    title = text(data, "gp_name");
    avatar = text(data, "user_face");
    left = right = mainSiteNoticeUrl();
  } else if (type == 24) {
    // The name may be text or a number, so 12 becomes the title "12". `name` is still in scope in
    // the else branch, where it can be null and is tested again; any other kind leaves the title
    // empty.
    if (const Json* name = data.member("user_name"); name && name->is_string()) {
      title = name->get<std::string>();
    } else if (const auto id = name ? platform::jsonToInt64(*name) : std::nullopt) {
      title = str(*id);
    }
    avatar = text(data, "user_face");
    int64_t tid = 0;
    // The thread link cannot be built without a tid, so this is the one key whose absence ends a
    // type 24 event.
    if (!required(data.readNumberOrNumericText("tid", tid), "HandleFornum", "tid")) {
      return;
    }
    const int32_t qid = numberOrNumericText(data, "_qid");
    left = mainSiteNoticeUrl();
    // A _qid of 8 and a tid of 15 give "/t-8-15.html" on the forum host.
    right = settings_.text("kForumSiteHost") + "/t-" + str(qid) + "-" + str(toInt32(tid)) + ".html";
  } else if (type == 101002) {
    title = text(data, "gp_name");
    avatar = text(data, "user_face");
    const int32_t qid = numberOrNumericText(data, "_qid");
    // The resume pages live on the main site's host over plain http.
    std::string main_site = settings_.text("kMainSiteHost");
    if (const size_t scheme_end = main_site.find("://"); scheme_end != std::string::npos) {
      main_site.replace(0, scheme_end, "http");
    }
    left = right = main_site + "/" + str(qid) + "/setting/resume";
  }
  const int32_t unread = number(data, "unread");
  if (!isPositiveCount("HandleFornum", unread)) {
    return;
  }
  NotifyInfo info;
  // The count is passed on as received, so 150 stays 150 in this record, while analysisMsg caps
  // chat counts at 99.
  info.set_notify_type_(6);
  info.set_str_content_(std::move(body_message));
  info.set_str_subject_(std::move(title));
  info.set_unread_count_(unread);
  info.set_str_image_url_(std::move(avatar));
  info.set_str_left_click_url_(std::move(left));
  info.set_str_right_click_url_(std::move(right));
  show(std::move(info));
}

// Chat messages have their own switch, separate from the one startHandler tests. It is checked
// first, so with it off the message is neither parsed nor logged.
void VokkoController::onVokkoNotification(const std::string& message) {
  if (!show_msg_notification_) {
    platform::logf("[VokkoController]onVokkoNotification show_msg_notification_ is false");
    return;
  }
  platform::logf("[VokkoController]onVokkoNotification msg is %s", message.c_str());
  auto info = NotifyInfo::analysisMsg(message);
  if (!info) {
    platform::logf("[VokkoController]onVokkoNotification msg analysisMsg failed");
    return;
  }
  show(std::move(*info));
}

// A missing key or mid is passed on as empty text; this method rejects only input that is empty or
// not a JSON object.
void VokkoController::onVokkoSetReadMid(const std::string& message) {
  platform::logf("[Vokko]onVokkoSetReadMid msg is %s", message.c_str());
  if (message.empty()) {
    platform::logf("[Vokko]onVokkoSetReadMid msg length is 0, so return.");
    return;
  }
  const auto json = platform::parseJson(message);
  if (!json || !json->is_object()) {
    platform::logf("[Vokko]onVokkoSetReadMid parse msg failed!");
    return;
  }
  const JsonReader data(*json);
  presenter_.onSetReadMid(text(data, "key"), text(data, "mid"));
}

// The parse result is not needed: after a failure audio_value_ still holds the previous setting,
// and the presenter is simply told it again.
void VokkoController::onVokkoSettingChanged(const std::string& message) {
  parseVokkoSetting(message);
  presenter_.setAudioEnabled(audio_value_);
}

// Applies a partial update: keys missing from the message leave their switches alone. True means
// that the message was an object, even if it changed nothing.
bool VokkoController::parseVokkoSetting(const std::string& message) {
  platform::logf("[Vokko]parseVokkoSetting value is %s", message.c_str());
  if (message.empty()) {
    return false;
  }
  const auto json = platform::parseJson(message);
  if (!json || !json->is_object()) {
    platform::logf("[Vokko]parseVokkoSetting parse value failed!");
    return false;
  }
  const JsonReader data(*json);
  // Each row ties a message key to the member it sets, so a further switch needs just a row here.
  const std::pair<std::string_view, bool*> flags[] = {
      {"is_flicker", &blink_},
      {"is_show_box", &show_tray_wnd_},
      {"is_vokko_remind", &show_msg_notification_},
      {"is_other_remind", &show_other_notification_},
      {"is_show_contact_content", &detail_},
      {"is_audio", &audio_value_},
      {"is_notify_task", &notify_task_},
      {"is_notify_calendar", &notify_calendar_},
      {"is_notify_info", &notify_info_},
      {"is_notify_system", &notify_system_},
  };
  for (const auto& [key, flag] : flags) {
    // Numbers only (booleans count): text such as "0" leaves the flag as it was.
    if (const Json* value = data.member(key);
        value && (value->is_number() || value->is_boolean())) {
      data.readBool(key, *flag);
    }
  }
  return true;
}

// Entry point for clicks from the popups. Kind 7 opens its conversation whichever way it was
// clicked; the other kinds depend on isLeftClick.
void VokkoController::onClickNotifcation(const NotifyInfo& info, bool isLeftClick) {
  if (info.notify_type_() == 7) {
    if (const auto& extra = info.extra_data_()) {
      onOpen(extra->gid_(), extra->id_());
    }
    // Placed outside the inner test, so a chat record without extra data does nothing instead of
    // falling through to the other kinds.
    return;
  }
  clickNotificationExceptYunMsg(info, isLeftClick);
}

void VokkoController::clickNotificationExceptYunMsg(const NotifyInfo& info, bool isLeftClick) {
  if (isLeftClick) {
    clickNotificationExceptYunMsgOnLeftClick(info);
  } else {
    clickNotificationExceptYunMsgOnRightClick(info);
  }
}

// Chooses the command by kind. The list number sent to the host is not the kind number: kind 2
// sends "3" and kind 5 sends "2", so the two must not be interchanged.
void VokkoController::clickNotificationExceptYunMsgOnLeftClick(const NotifyInfo& info) {
  switch (info.notify_type_()) {
    case 1:
      DoCallBack(kTrellisCommandOpenNoticeList, "1");
      break;
    case 2:
      DoCallBack(kTrellisCommandOpenNoticeList, "3");
      break;
    case 3:
      DoCallBack(kTrellisCommandOpenNoticeList, "4");
      break;
    case 5:
      DoCallBack(kTrellisCommandOpenNoticeList, "2");
      break;
    case 6:
      DoCallBack(kTrellisCommandOpenLink, mainSiteNoticeUrl());
      break;
    default:
      break;
  }
}

void VokkoController::clickNotificationExceptYunMsgOnRightClick(const NotifyInfo& info) {
  switch (info.notify_type_()) {
    case 1:
    case 2:
    case 3:
      // These kinds carry a link to the item itself, built by their handler when the event
      // arrived.
      DoCallBack(kTrellisCommandOpenLink, info.str_right_click_url_());
      break;
    default:
      // System and group popups open the same from their texts as from their icon.
      clickNotificationExceptYunMsgOnLeftClick(info);
      break;
  }
}

void VokkoController::onOpen(int64_t gid, const std::string& key) {
  platform::logf("[VokkoController]onOpen gid=%ld, key = %s", static_cast<long>(gid), key.c_str());
  openChat(gid, key);
}

void VokkoController::openChat(int64_t gid, const std::string& key) {
  // Without a conversation key there is no chat to open.
  if (key.empty()) {
    platform::logf("[VokkoController]openChat(gid=%ld, key = %s) NSJSONSerialization failed",
                   static_cast<long>(gid), key.c_str());
    return;
  }
  // ordered_json keeps the insertion order, giving
  // {"data":{"type":"open_chat","id":"g_12","gid":12}}; the plain json type would sort the keys.
  nlohmann::ordered_json command;
  command["data"] = {{"type", "open_chat"}, {"id", key}, {"gid", gid}};
  // The replace handler substitutes invalid UTF-8 in the key, where the default one would throw.
  // An indent of -1 keeps the output on one line.
  const std::string data = command.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  platform::logf(
      "[VokkoController]openChat(gid=%ld, key = %s) NSJSONSerialization success, data = "
      "%s,datalen=%d(end)",
      static_cast<long>(gid), key.c_str(), data.c_str(), static_cast<int>(data.size()));
  DoCallBack(kTrellisCommandOpenChat, data);
}

// The single way out to the host for click commands, logged even when no callback is set.
void VokkoController::DoCallBack(int32_t command, const std::string& data) {
  platform::logf("[Vokko]cmd = %d, data = %s", command, data.c_str());
  if (callback_) {
    // The text pointer is valid only during the call, so a host that needs the data later must
    // copy it. The size is in bytes, without the terminating zero.
    callback_(command, data.c_str(), static_cast<int32_t>(data.size()), userdata_);
  }
}

}  // namespace trellis
