#include "trellis/core/host_routes.h"

#include "trellis/bridges/capture_controller.h"
#include "trellis/bridges/mouse_gesture_controller.h"
#include "trellis/update/version_controller.h"

namespace trellis {
namespace {

HostRoutes buildRoutes() {
  HostRoutes routes;
  // Window types 10, 11, 14 and 15 are reserved and never get a line.
  routes.windows[kTrellisWindowVersion] = {
      RouteThread::kMain,
      [](WndParam& param, const std::string& extra_param, HostCallback callback, void* user_data) {
        VersionController::getInstance().show(&param, extra_param, callback, user_data);
      }};
  // The update window belongs to the main thread, and the host may call from any thread.
  routes.version_update_url = {RouteThread::kMain, [](const std::string& url) {
                                 VersionController::getInstance().setVersionUpdateUrl(url);
                               }};
  // The bridges take their calls on the caller's thread and hop themselves where they must.
  routes.gesture_config = {RouteThread::kCaller, [](const std::string& config) {
                             MouseGestureController::getInstance().updateConfig(config);
                           }};
  routes.capture_init = {RouteThread::kCaller, [](HostCallback callback) {
                           CaptureController::getInstance().initCapture(callback);
                         }};
  routes.capture_show = {RouteThread::kCaller, [](bool is_area) {
                           CaptureController::getInstance().showCaptureWindow(is_area);
                         }};
  routes.capture_close = {RouteThread::kCaller,
                          [] { CaptureController::getInstance().closeCaptureWindow(); }};
  routes.capture_setting = {RouteThread::kCaller, [](const std::string& setting) {
                              CaptureController::getInstance().updateCaptureSetting(setting);
                            }};
  return routes;
}

}  // namespace

const HostRoutes& hostRoutes() {
  static const HostRoutes routes = buildRoutes();
  return routes;
}

}  // namespace trellis
