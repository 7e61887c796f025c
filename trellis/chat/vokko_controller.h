#pragma once

#include <cstdint>
#include <string>

#include "platform/base/json_reader.h"
#include "platform/base/settings.h"
#include "trellis/chat/notification_observer.h"
#include "trellis/chat/notification_presenter.h"
#include "trellis/trellis.h"

namespace trellis {

// The receiver of the chat service's input: long-connection events, chat-message
// notifications, read positions and the user's notification settings. It filters them by the
// settings, turns each into a popup record and turns clicks on popups into host commands.
// Main thread only.
class VokkoController : public NotificationObserver {
 public:
  static VokkoController& getInstance();

  VokkoController(platform::Settings settings, NotificationPresenter& presenter);
  VokkoController(const VokkoController&) = delete;
  VokkoController& operator=(const VokkoController&) = delete;

  void onVokkoLongConnectMsg(const std::string& message);
  void onVokkoNotification(const std::string& message);
  void onVokkoSetReadMid(const std::string& message);
  void onVokkoSettingChanged(const std::string& message);
  bool parseVokkoSetting(const std::string& message);

  // The host's callback for every command of this class; the tray's showVokkoTray sets it and
  // nothing clears it.
  void setCallback(HostCallback callback, void* userdata);

  bool audio_() const { return audio_value_; }

  // Sends a command to the host through the callback, once there is one; the tray and the
  // message box send theirs through here too. Logged either way.
  void DoCallBack(int32_t command, const std::string& data);

  // NotificationObserver:
  void onClickNotifcation(const NotifyInfo& info, bool isLeftClick) override;

 private:
  void HandleTask(const platform::Json& data);
  void HandleProgram(const platform::Json& data);
  void HandleInfo(const platform::Json& data);
  void HandleFile(const platform::Json& data);
  void HandleSystem(const platform::Json& data);
  void HandleReadMsg(const platform::Json& data);
  void HandleTeamInfoUpdate(const platform::Json& data);
  void HandleFornum(const platform::Json& data, int32_t type);
  void refreshUserAvatar();
  std::string getUrlByTaskType(int32_t sub_type,
                               int32_t gid,
                               int32_t id,
                               int32_t floor_id,
                               int32_t pid) const;

  void clickNotificationExceptYunMsg(const NotifyInfo& info, bool isLeftClick);
  void clickNotificationExceptYunMsgOnLeftClick(const NotifyInfo& info);
  void clickNotificationExceptYunMsgOnRightClick(const NotifyInfo& info);
  void onOpen(int64_t gid, const std::string& key);
  void openChat(int64_t gid, const std::string& key);

  // The settings gates of a long-connection handler, then its start line; false stops it.
  bool startHandler(const char* handler, bool kind_enabled, const char* kind_flag) const;
  std::string teamSite() const;
  std::string mainSiteNoticeUrl() const;
  void show(NotifyInfo info);

  const platform::Settings settings_;
  NotificationPresenter& presenter_;

  HostCallback callback_ = nullptr;
  void* userdata_ = nullptr;
  bool blink_ = true;
  bool show_tray_wnd_ = true;
  bool show_msg_notification_ = true;
  bool show_other_notification_ = true;
  bool detail_ = true;
  bool audio_value_ = true;
  bool notify_task_ = true;
  bool notify_calendar_ = true;
  bool notify_info_ = true;
  bool notify_system_ = true;
};

}  // namespace trellis
