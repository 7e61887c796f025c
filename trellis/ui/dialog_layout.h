#pragma once

#include <cstdint>

#include "platform/ui/window_role.h"

namespace trellis {

// What a dialog's content view declares about its window, as `static constexpr DialogLayout
// kLayout`; DialogController and DialogWindow build the window from it.
struct DialogLayout {
  // Size of the content, in points.
  double width = 0;
  double height = 0;
  // UTF-8 window title, or none. Other programs (the gesture agent) know some windows by it.
  const char* title = nullptr;
  // The corner put on the request's anchor point (BaseWndController); 0 centres on the screen.
  int32_t location = 1;
  double radius = 0;
  // The user can drag the window by its background.
  bool can_move = true;
  // The window closes when the user turns to another window or clicks outside it.
  bool close_on_deactivate = false;
  ui::WindowRole role = ui::WindowRole::kDialog;
};

}  // namespace trellis
