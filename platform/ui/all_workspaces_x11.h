#pragma once

class QWidget;

namespace ui {

// Puts the EWMH "all desktops" value in the native window's _NET_WM_DESKTOP.
void setAllWorkspacesX11(QWidget* window);

}  // namespace ui
