#include "trellis/core/controller.h"

#include <utility>

#include "platform/base/leading_integer.h"
#include "platform/base/log.h"
#include "platform/base/main_thread.h"
#include "platform/base/secret_mask.h"
#include "platform/base/settings.h"
#include "platform/ui/application.h"
#include "trellis/base/resource_bundle.h"
#include "trellis/base/wnd_param.h"
#include "trellis/core/host_routes.h"

namespace trellis {

Controller& Controller::getInstance() {
  // Kept until the process ends: host threads may call in while it exits.
  static Controller* instance = new Controller;
  return *instance;
}

namespace {

std::string bundlePathFromGlobalInfo() {
  GlobalInfo* info = Controller::getInstance().global_info_();
  return info ? info->resource_bundle_path_() : std::string();
}

// The library's resources come from the bundle that OnInit names.
const bool bundle_path_source_set =
    (ResourceBundle::setPathSource(&bundlePathFromGlobalInfo), true);

}  // namespace

Controller::Controller()
    : avatar_cache_(queue_value_, platform::Settings::instance(), [this] { return cookie(); }) {}

std::string Controller::cookie() const {
  std::lock_guard lock(sign_in_mutex_);
  return cookie_;
}

bool Controller::islogined_() const {
  std::lock_guard lock(sign_in_mutex_);
  return islogined_value_;
}

void Controller::set_islogined_(bool value) {
  std::lock_guard lock(sign_in_mutex_);
  islogined_value_ = value;
}

int64_t Controller::uid_() const {
  std::lock_guard lock(sign_in_mutex_);
  return uid_value_;
}

void Controller::set_uid_(int64_t value) {
  std::lock_guard lock(sign_in_mutex_);
  uid_value_ = value;
}

std::vector<std::string> Controller::userAvatarUrls() const {
  std::lock_guard lock(sign_in_mutex_);
  return user_avatar_urls_;
}

void Controller::setUserAvatarUrls(std::vector<std::string> urls) {
  std::lock_guard lock(sign_in_mutex_);
  user_avatar_urls_ = std::move(urls);
}

std::string Controller::browserVersion() const {
  const GlobalInfo* info = global_info_();
  return info ? info->browser_version_() : std::string();
}

void Controller::OnInit(std::string init_json) {
  queue_value_.post([this, json = std::move(init_json)] { initGloablInfoOnBrowerUIThread(json); });
}

void Controller::initGloablInfoOnBrowerUIThread(const std::string& init_json) {
  GlobalInfo* info = global_info_value_.load();
  if (!info) {
    info = new GlobalInfo;  // lives until the process ends, like the controller
    global_info_value_.store(info);
  }
  info->ParseGloablInfo(init_json);
}

void Controller::onLoginStatusChange(bool is_logined, std::string cookie, int64_t uid) {
  platform::logf("[Controller] onLoginStatusChange is_logined=%s", is_logined ? "Y" : "N");
  // The cookie is a secret from now on: no log line may show it.
  platform::registerSecret(cookie);
  std::string previous;
  {
    std::lock_guard lock(sign_in_mutex_);
    islogined_value_ = is_logined;
    uid_value_ = uid;
    previous = std::exchange(cookie_, std::move(cookie));
  }
  platform::unregisterSecret(previous);
}

void Controller::showWindw(int32_t wnd_type,
                           std::string wnd_init_param,
                           std::string extra_param,
                           HostCallback call_back,
                           void* user_data) {
  platform::logf("[ui controller]showWindw window_type = %d,wnd_init_param=%s, extra_param=%s",
                 wnd_type, wnd_init_param.c_str(), extra_param.c_str());
  WndInnerParam param{wnd_type, std::move(wnd_init_param), std::move(extra_param), call_back,
                      user_data};
  ui::postUiTask([this, param = std::move(param)] { showWindowOnMainThread(param); });
}

void Controller::showWindowOnMainThread(const WndInnerParam& param) {
  TRELLIS_ASSERT_MAIN_THREAD();
  WndParam wnd_param{};
  if (ParseWndInitParam(param.wnd_init_param, wnd_param)) {
    platform::logf("parse wnd_init_param_data success.");
  } else {
    platform::logf("!!!parse wnd_init_param_data error.");
  }
  const auto& windows = hostRoutes().windows;
  if (auto found = windows.find(param.wnd_type); found != windows.end()) {
    found->second(wnd_param, param.extra_param, param.call_back, param.user_data);
  }
}

void Controller::closeWindow(int32_t wnd_type) {
  ui::postUiTask([this, wnd_type] { closeWindowOnMainThread(wnd_type); });
}

void Controller::closeWindowOnMainThread(int32_t wnd_type) {
  TRELLIS_ASSERT_MAIN_THREAD();
  const auto& closes = hostRoutes().closes;
  if (auto found = closes.find(wnd_type); found != closes.end()) {
    found->second();
  }
}

void Controller::showVokkoTray(HostCallback callback, void* user_data) {
  ui::postUiTask([this, callback, user_data] { showVokkoTrayOnThread(callback, user_data); });
}

void Controller::showVokkoTrayOnThread(HostCallback callback, void* user_data) {
  TRELLIS_ASSERT_MAIN_THREAD();
  if (hostRoutes().show_tray) {
    hostRoutes().show_tray(callback, user_data);
  }
}

void Controller::closeVokkoTray() {
  ui::postUiTask([this] { closeVokkoTrayOnMainThread(); });
}

void Controller::closeVokkoTrayOnMainThread() {
  TRELLIS_ASSERT_MAIN_THREAD();
  if (hostRoutes().close_tray) {
    hostRoutes().close_tray();
  }
}

void Controller::sendUnreadMsgNum(int32_t count) {
  ui::postUiTask([this, count] { sendUnreadMsgNumOnMainThread(count); });
}

void Controller::sendUnreadMsgNumOnMainThread(int32_t count) {
  TRELLIS_ASSERT_MAIN_THREAD();
  if (hostRoutes().unread_count) {
    hostRoutes().unread_count(count);
  }
}

void Controller::onVokkoNotification(std::string message) {
  ui::postUiTask(
      [this, message = std::move(message)] { onVokkoNotificationOnMainThread(message); });
}

void Controller::onVokkoNotificationOnMainThread(const std::string& message) {
  TRELLIS_ASSERT_MAIN_THREAD();
  if (hostRoutes().chat_notification) {
    hostRoutes().chat_notification(message);
  }
}

void Controller::onReceiveBrowserMsg(int32_t msg_type, const std::string& message) {
  const auto type = static_cast<uint32_t>(msg_type);
  if (type == kPageScaleMessageType) {
    const int32_t scale = platform::leadingInteger32(message);
    platform::logf("[Controller] page scale value %d", scale);
    if (hostRoutes().page_scale) {
      hostRoutes().page_scale(scale);
    }
    return;
  }
  const auto& messages = hostRoutes().messages;
  if (auto found = messages.find(type); found != messages.end()) {
    found->second(message);
  }
}

void Controller::updateCloudCollectionData(const std::string& url,
                                           int32_t pic_count,
                                           int32_t video_count,
                                           int32_t audio_count,
                                           int32_t custom_count,
                                           int32_t magnet_count) {
  if (hostRoutes().cloud_collection_data) {
    hostRoutes().cloud_collection_data(url, pic_count, video_count, audio_count, custom_count,
                                       magnet_count);
  }
}

void Controller::setVersionUpdateUrl(const std::string& url) {
  if (hostRoutes().version_update_url) {
    hostRoutes().version_update_url(url);
  }
}

void Controller::openZelkPlayer(std::string pickcode) {
  ui::postUiTask([this, pickcode = std::move(pickcode)] { openZelkPlayerOnMainThread(pickcode); });
}

void Controller::openZelkPlayerOnMainThread(const std::string& pickcode) {
  TRELLIS_ASSERT_MAIN_THREAD();
  if (hostRoutes().open_player) {
    hostRoutes().open_player(pickcode);
  }
}

void Controller::closeVideoPlayer() {
  ui::postUiTask([this] { closeVideoPlayerOnMainThread(); });
}

void Controller::closeVideoPlayerOnMainThread() {
  TRELLIS_ASSERT_MAIN_THREAD();
  if (hostRoutes().close_player) {
    hostRoutes().close_player();
  }
}

}  // namespace trellis
