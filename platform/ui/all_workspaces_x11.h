#pragma once

class QWidget;

namespace ui {

// Asks the window manager, the EWMH way, to put the mapped native window on all desktops.
void setAllWorkspacesX11(QWidget* window);

}  // namespace ui
