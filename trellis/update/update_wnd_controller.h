#pragma once

#include <string>

#include "trellis/ui/base_wnd_controller.h"

namespace trellis {

class UpdateWnd;

// Keeps the update window: centred, 538 × 410 with rounded corners; every host call of the
// window goes through VersionController.
class UpdateWndController : public BaseWndController {
  Q_OBJECT

 public:
  // Shows the window with an empty request: no placement, no data, no callback.
  void show();
  void setUpdateUrl(const std::string& address);
  UpdateWnd* updateWnd() const;

 protected:
  // BaseWndController:
  void initWindow() override;
};

}  // namespace trellis
