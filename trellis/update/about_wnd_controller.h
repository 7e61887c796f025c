#pragma once

#include "trellis/ui/base_wnd_controller.h"

namespace trellis {

// Keeps the about window: centred, 538 × 410 with rounded corners.
class AboutWndController : public BaseWndController {
  Q_OBJECT

 public:
  // Shows the window with an empty request: no placement, no data, no callback.
  void show();

 protected:
  // BaseWndController:
  void initWindow() override;
};

}  // namespace trellis
