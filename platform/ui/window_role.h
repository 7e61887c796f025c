#pragma once

#include <cstdint>

class QWidget;

namespace ui {

// What a top-level window is to the desktop. The role picks the window type the window system
// is told; every role stays out of taskbars, pagers and window switchers, takes the host
// application's window class and may be transient for one of the host's windows, because the
// windows belong to the host's browser.
enum class WindowRole { kDialog, kPopupMenu, kNotification, kTip };

// Gives `window` its role; the window-system half is applied at each showing. Call before the
// window is first shown.
void setWindowRole(QWidget* window, WindowRole role);
WindowRole windowRole(const QWidget* window);

// Makes `window` transient for the host's native window `native_parent` (an X window id) from
// its next showing on; 0 makes it transient for none.
void setTransientFor(QWidget* window, uint64_t native_parent);

}  // namespace ui
