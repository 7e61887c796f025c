#pragma once

#include <QCursor>
#include <QPoint>
#include <QString>
#include <QStringList>

#include "platform/base/main_thread.h"
#include "platform/ui/screen_geometry.h"
#include "tests/support/test_child.h"

namespace ui::test {

// The X server's own pointer, moved and clicked as a user would (through xdotool), for tests on
// the real window system. Points are bottom-left screen coordinates. Each returns whether it
// worked.

// Returns once the server has the pointer there. (xdotool's own wait would never end for a
// pointer that is there already.)
inline bool moveRealPointerTo(const QPointF& screen_point) {
  const QPoint qt = toQtGlobal(screen_point).toPoint();
  if (test_support::runTestProgram(
          "xdotool", {"mousemove", std::to_string(qt.x()), std::to_string(qt.y())}) != 0) {
    return false;
  }
  return platform::runMainLoopUntil([qt] { return QCursor::pos() == qt; }, 5000);
}

inline bool clickRealPointer() {
  return test_support::runTestProgram("xdotool", {"click", "1"}) == 0;
}

}  // namespace ui::test
