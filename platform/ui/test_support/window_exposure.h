#pragma once

#include <QWidget>
#include <QWindow>

#include "platform/base/main_thread.h"

namespace ui::test {

// Runs the main loop until the window system shows `window` (mapped and drawable, which
// isVisible alone does not mean), or the deadline passes.
inline bool waitUntilExposed(const QWidget& window, int timeout_ms = 10000) {
  return platform::runMainLoopUntil(
      [&] { return window.windowHandle() && window.windowHandle()->isExposed(); }, timeout_ms);
}

}  // namespace ui::test
