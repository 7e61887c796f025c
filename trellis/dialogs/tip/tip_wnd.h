#pragma once

#include "trellis/dialogs/tip/tip_view.h"
#include "trellis/ui/dialog_window.h"

namespace trellis {

// The tip window. It never takes the keyboard from the window the user is typing in.
class TipWnd : public DialogWindow<TipView> {
 public:
  // BaseWindow:
  bool canBecomeKeyWindow() const override { return false; }

 protected:
  using DialogWindow::DialogWindow;
};

}  // namespace trellis
