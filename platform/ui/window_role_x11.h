#pragma once

#include "platform/ui/window_role.h"

class QWidget;

namespace ui {

// Writes the EWMH type of `role`, the skip-taskbar and skip-pager states and the host's window
// class on the created, not yet mapped native window of `window`.
void applyWindowRoleX11(QWidget* window, WindowRole role);

}  // namespace ui
