#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/base/serial_queue.h"
#include "trellis/base/global_info.h"
#include "trellis/base/wnd_inner_param.h"
#include "trellis/trellis.h"

namespace trellis {

// Receives pictures of users as the avatar cache finds them.
class AvatarObserver {
 public:
  virtual ~AvatarObserver() = default;
  virtual void OnAvatarUpdate(const std::string& address, const std::string& path) = 0;
};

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

  // Serial queue "zelk_browser_ui" (settings parsing, avatar lookups).
  platform::SerialQueue& queue_() { return queue_value_; }
  std::vector<std::shared_ptr<AvatarObserver>>& avatar_observer_list_() {
    return avatar_observer_list_value_;
  }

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
  std::vector<std::shared_ptr<AvatarObserver>> avatar_observer_list_value_;

  mutable std::mutex sign_in_mutex_;
  std::string cookie_;
  bool islogined_value_ = false;
  int64_t uid_value_ = 0;

  std::atomic<GlobalInfo*> global_info_value_{nullptr};
};

}  // namespace trellis
