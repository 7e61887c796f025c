#pragma once

class QWidget;

namespace ui {

// Shows `window` on every workspace (virtual desktop) of the window system from its next
// showing on, and lets it stay beside full-screen windows where the window system allows.
void joinAllWorkspaces(QWidget* window);

}  // namespace ui
