#pragma once

#include "trellis/dialogs/tip/tip_view.h"
#include "trellis/dialogs/tip/tip_wnd.h"
#include "trellis/ui/dialog_controller.h"

namespace trellis {

// Keeps the tip window (window type 13); one for the process.
class TipWndController : public DialogController<TipView, TipWnd> {
 public:
  static TipWndController& getInstance();

 protected:
  TipWndController() = default;
};

}  // namespace trellis
