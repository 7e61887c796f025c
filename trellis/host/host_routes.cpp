#include "trellis/core/host_routes.h"

#include "platform/ui/application.h"
#include "trellis/bridges/capture_controller.h"
#include "trellis/bridges/mouse_gesture_controller.h"
#include "trellis/chat/vokko_controller.h"
#include "trellis/update/version_controller.h"

namespace trellis {
namespace {

HostRoutes buildRoutes() {
  HostRoutes routes;
  // Window types 10, 11, 14 and 15 are reserved and never get a line.
  routes.windows[kTrellisWindowVersion] = [](WndParam& param, const std::string& extra_param,
                                             HostCallback callback, void* user_data) {
    VersionController::getInstance().show(&param, extra_param, callback, user_data);
  };
  routes.version_update_url = [](const std::string& url) {
    VersionController::getInstance().setVersionUpdateUrl(url);
  };
  // Chat messages make popups: they go to the main thread whichever thread the host called on.
  routes.messages[kTrellisMessageChatEvent] = [](const std::string& m) {
    ui::postUiTask([m] { VokkoController::getInstance().onVokkoLongConnectMsg(m); });
  };
  routes.messages[kTrellisMessageChatReadMid] = [](const std::string& m) {
    ui::postUiTask([m] { VokkoController::getInstance().onVokkoSetReadMid(m); });
  };
  routes.messages[kTrellisMessageChatSettings] = [](const std::string& m) {
    ui::postUiTask([m] { VokkoController::getInstance().onVokkoSettingChanged(m); });
  };
  routes.chat_notification = [](const std::string& m) {
    VokkoController::getInstance().onVokkoNotification(m);
  };
  routes.gesture_config = [](const std::string& config) {
    MouseGestureController::getInstance().updateConfig(config);
  };
  routes.capture_init = [](HostCallback callback) {
    CaptureController::getInstance().initCapture(callback);
  };
  routes.capture_show = [](bool is_area) {
    CaptureController::getInstance().showCaptureWindow(is_area);
  };
  routes.capture_close = [] { CaptureController::getInstance().closeCaptureWindow(); };
  routes.capture_setting = [](const std::string& setting) {
    CaptureController::getInstance().updateCaptureSetting(setting);
  };
  return routes;
}

}  // namespace

const HostRoutes& hostRoutes() {
  static const HostRoutes routes = buildRoutes();
  return routes;
}

}  // namespace trellis
