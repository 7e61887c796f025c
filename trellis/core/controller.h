#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/serial_queue.h"
#include "trellis/base/global_info.h"
#include "trellis/base/wnd_inner_param.h"
#include "trellis/core/avatar_observer.h"
#include "trellis/core/user_avatar_cache.h"
#include "trellis/trellis.h"

namespace trellis {

// The library's one dispatcher: takes every host call, moves it to the thread its work needs and
// hands it to the feature that owns it; keeps the sign-in state and the browser-wide settings.
class Controller {
 public:
  static Controller& getInstance();
  Controller(const Controller&) = delete;
  Controller& operator=(const Controller&) = delete;

  // Sign-in state, read whole from any thread.
  std::string cookie() const;
  bool islogined_() const;
  void set_islogined_(bool value);
  int64_t uid_() const;
  void set_uid_(int64_t value);
  // Null until the first OnInit task has run; the record lives until the process ends.
  GlobalInfo* global_info_() const { return global_info_value_.load(); }
  // The browser version OnInit gave, or "" before it.
  std::string browserVersion() const;

  // Entry-point halves; see trellis.h for the host's view.
  void OnInit(std::string init_json);
  void onLoginStatusChange(bool is_logined, std::string cookie, int64_t uid);
  void showWindw(int32_t wnd_type,
                 std::string wnd_init_param,
                 std::string extra_param,
                 HostCallback call_back,
                 void* user_data);
  void closeWindow(int32_t wnd_type);
  void showVokkoTray(HostCallback callback, void* user_data);
  void closeVokkoTray();
  void sendUnreadMsgNum(int32_t count);
  void onVokkoNotification(std::string message);
  void onReceiveBrowserMsg(int32_t msg_type, const std::string& message);
  void updateCloudCollectionData(const std::string& url,
                                 int32_t pic_count,
                                 int32_t video_count,
                                 int32_t audio_count,
                                 int32_t custom_count,
                                 int32_t magnet_count);
  void setVersionUpdateUrl(const std::string& url);
  void openZelkPlayer(std::string pickcode);
  void closeVideoPlayer();

  // Users' pictures (see UserAvatarCache): requests from any thread, observers on the main one.
  void getUserAvatar(const std::string& address) { avatar_cache_.getUserAvatar(address); }
  void addUserAvatar(std::shared_ptr<AvatarObserver> observer) {
    avatar_cache_.addUserAvatar(std::move(observer));
  }
  void removeUserAvatar(const std::shared_ptr<AvatarObserver>& observer) {
    avatar_cache_.removeUserAvatar(observer);
  }
  std::string getUserAvatarPath(const std::string& file_name) const {
    return avatar_cache_.getUserAvatarPath(file_name);
  }
  void forgetUserAvatar(const std::string& address) const {
    avatar_cache_.forgetUserAvatar(address);
  }
  // The picture addresses of the signed-in user's profile (any thread), given by whoever reads
  // the profile; a service notice that the picture changed refreshes their cached files.
  std::vector<std::string> userAvatarUrls() const;
  void setUserAvatarUrls(std::vector<std::string> urls);

  // Serial queue "zelk_browser_ui" (settings parsing, avatar lookups).
  platform::SerialQueue& queue_() { return queue_value_; }

 private:
  Controller();
  ~Controller() = default;

  void initGloablInfoOnBrowerUIThread(const std::string& init_json);
  void showWindowOnMainThread(const WndInnerParam& param);
  void closeWindowOnMainThread(int32_t wnd_type);
  void showVokkoTrayOnThread(HostCallback callback, void* user_data);
  void closeVokkoTrayOnMainThread();
  void sendUnreadMsgNumOnMainThread(int32_t count);
  void onVokkoNotificationOnMainThread(const std::string& message);
  void openZelkPlayerOnMainThread(const std::string& pickcode);
  void closeVideoPlayerOnMainThread();

  platform::SerialQueue queue_value_{"zelk_browser_ui"};

  mutable std::mutex sign_in_mutex_;
  std::string cookie_;
  bool islogined_value_ = false;
  int64_t uid_value_ = 0;
  std::vector<std::string> user_avatar_urls_;

  std::atomic<GlobalInfo*> global_info_value_{nullptr};
  UserAvatarCache avatar_cache_;
};

}  // namespace trellis
