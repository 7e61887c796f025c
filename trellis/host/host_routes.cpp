#include "trellis/core/host_routes.h"

#include "platform/ui/application.h"
#include "trellis/bridges/mouse_gesture_controller.h"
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
  // The update window belongs to the main thread, and the host may call from any thread.
  routes.version_update_url = [](const std::string& url) {
    ui::postUiTask([url] { VersionController::getInstance().setVersionUpdateUrl(url); });
  };
  routes.gesture_config = [](const std::string& config) {
    MouseGestureController::getInstance().updateConfig(config);
  };
  return routes;
}

}  // namespace

const HostRoutes& hostRoutes() {
  static const HostRoutes routes = buildRoutes();
  return routes;
}

}  // namespace trellis
