#pragma once

#include <gtest/gtest.h>

#include <QPointF>
#include <QStringList>

#include "platform/ui/screen_geometry.h"
#include "tests/support/test_child.h"

namespace trellis::test {

// Moves the real pointer of the X server to a point of the screen (bottom-left coordinates)
// with xdotool, as the user would, optionally clicking there; returns once the server has it.
inline void realPointerTo(const QPointF& point, bool click = false) {
  const QPoint qt = ui::toQtGlobal(point).toPoint();
  std::vector<std::string> args{"mousemove", "--sync", std::to_string(qt.x()),
                                std::to_string(qt.y())};
  if (click) {
    args.insert(args.end(), {"click", "1"});
  }
  ASSERT_EQ(test_support::runTestProgram("xdotool", args), 0);
}

}  // namespace trellis::test
