/*
 * Turns a host request into one of two windows and carries the windows' questions back to the
 * host. show() keeps the request's callback, parserData() picks the window, and that window's
 * controller is created at first need and reused afterwards. Both windows share the one stored
 * callback, so questions go to whoever sent the latest request. The update address makes a round
 * trip: getVersionUpdateUrl() sends "1", and setVersionUpdateUrl() passes the answer to the update
 * view.
 */
#include "trellis/update/version_controller.h"

#include "platform/base/json_reader.h"
#include "platform/base/log.h"
#include "trellis/update/about_view.h"
#include "trellis/update/update_view.h"

namespace trellis {
namespace {

// The version windows take no placement and no data of their own.
void showWithoutRequest(BaseWndController& controller) {
  const WndParam none{};
  controller.show(&none, "", nullptr, nullptr);
}

}  // namespace

VersionController& VersionController::getInstance() {
  // Lives until the process ends, like every manager of the library.
  static VersionController* controller = new VersionController;
  return *controller;
}

VersionController::VersionController() = default;
VersionController::~VersionController() = default;

void VersionController::show(const WndParam*,
                             const std::string& extra_param,
                             HostCallback callback,
                             void* user_data) {
  // Stored before a window opens, because the update window asks for its address while it is being
  // shown. A null callback also replaces the former one and silences DoCallback().
  callback_ = callback;
  userdata_ = user_data;
  if (parserData(extra_param)) {
    showUpdateWnd();
  } else {
    showAboutWnd();
  }
}

bool VersionController::parserData(const std::string& text) {
  if (text.empty()) {
    platform::logf("%s:parser data failed! (no data)", __func__);
    return false;
  }
  const auto json = platform::parseJson(text);
  if (!json) {
    platform::logf("%s:parser data failed!", __func__);
    return false;
  }
  // Stays false when the member is missing or of the wrong kind: 1 counts as true, the text "true"
  // does not.
  bool has_new_version = false;
  platform::JsonReader(*json).readBool("has_new_version", has_new_version);
  return has_new_version;
}

void VersionController::showUpdateWnd() {
  if (!update_controller_) {
    update_controller_ = BaseWndController::create<UpdateWndController>();
  }
  showWithoutRequest(*update_controller_);
}

void VersionController::showAboutWnd() {
  if (!about_controller_) {
    about_controller_ = BaseWndController::create<AboutWndController>();
  }
  showWithoutRequest(*about_controller_);
}

void VersionController::setVersionUpdateUrl(const std::string& url) {
  platform::logf("Dorv:[VersionController]setVersionUpdateUrl url is %s", url.c_str());
  if (UpdateView* view = update_controller_ ? update_controller_->view() : nullptr) {
    view->setUpdateUrl(url);
  }
}

void VersionController::getVersionUpdateUrl() {
  DoCallback("1");
}

void VersionController::enterWebsite() {
  DoCallback("2");
}

void VersionController::onlineHelp() {
  DoCallback("3");
}

void VersionController::DoCallback(const std::string& text) {
  if (!callback_) {
    return;
  }
  // The pointer leads into `text` and the size leaves out the terminating null, so "1" is sent
  // with size 1.
  callback_(kVersionCommand, text.c_str(), static_cast<int32_t>(text.size()), userdata_);
}

}  // namespace trellis
