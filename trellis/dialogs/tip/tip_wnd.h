#pragma once

#include "trellis/dialogs/keyboard_free_window.h"
#include "trellis/dialogs/tip/tip_view.h"

namespace trellis {

// The tip window. It never takes the keyboard from the window the user is typing in.
using TipWnd = KeyboardFreeWindow<TipView>;

}  // namespace trellis
