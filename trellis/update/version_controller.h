#pragma once

#include <memory>
#include <string>

#include "trellis/base/wnd_param.h"
#include "trellis/trellis.h"
#include "trellis/ui/dialog_controller.h"

namespace trellis {

class AboutView;
class UpdateView;
using AboutWndController = DialogController<AboutView>;
using UpdateWndController = DialogController<UpdateView>;

// Window type 16: opens the update window when the request announces a new version, the about
// window otherwise, and is the one place where both windows call the host back (command 32).
// Main thread.
class VersionController {
 public:
  // Host command of this feature; its data is "1" (send the version-information address), "2"
  // (open the product site) or "3" (open online help).
  static constexpr int32_t kVersionCommand = kTrellisCommandVersion;

  static VersionController& getInstance();
  VersionController(const VersionController&) = delete;
  VersionController& operator=(const VersionController&) = delete;

  void show(const WndParam* param,
            const std::string& extra_param,
            HostCallback callback,
            void* user_data);
  // The request's "has_new_version"; false for text that is empty or not JSON.
  bool parserData(const std::string& text);
  void showUpdateWnd();
  void showAboutWnd();
  // The host's answer to "1".
  void setVersionUpdateUrl(const std::string& url);

  void getVersionUpdateUrl();
  void enterWebsite();
  void onlineHelp();
  void DoCallback(const std::string& text);

  UpdateWndController* updateController() const { return update_controller_.get(); }
  AboutWndController* aboutController() const { return about_controller_.get(); }

 private:
  VersionController();
  ~VersionController();

  HostCallback callback_ = nullptr;
  void* userdata_ = nullptr;
  std::unique_ptr<AboutWndController> about_controller_;
  std::unique_ptr<UpdateWndController> update_controller_;
};

}  // namespace trellis
