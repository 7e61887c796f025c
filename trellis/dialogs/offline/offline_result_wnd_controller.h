#pragma once

#include "trellis/ui/base_wnd_controller.h"

namespace trellis {

class OfflineResultWnd;

// Keeps the offline result window, centred.
class OfflineResultWndController : public BaseWndController {
  Q_OBJECT

 public:
  OfflineResultWnd* resultWnd() const;

 protected:
  // BaseWndController:
  void initWindow() override;
};

}  // namespace trellis
