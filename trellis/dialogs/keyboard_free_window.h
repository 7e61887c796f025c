#pragma once

#include "trellis/ui/dialog_window.h"

namespace trellis {

// The window of a tip that appears on its own, while the user may be typing elsewhere: it never
// takes the keyboard, so no key meant for the window in use is lost to it.
template <typename ContentView>
class KeyboardFreeWindow : public DialogWindow<ContentView> {
 public:
  // BaseWindow:
  bool canBecomeKeyWindow() const override { return false; }

 protected:
  using DialogWindow<ContentView>::DialogWindow;
};

}  // namespace trellis
