#pragma once

#include <gtest/gtest.h>

#include <QPointF>
#include <QProcess>
#include <QStringList>

#include "platform/ui/screen_geometry.h"

namespace trellis::test {

// Moves the real pointer of the X server to a point of the screen (bottom-left coordinates)
// with xdotool, as the user would, optionally clicking there; returns once the server has it.
inline void realPointerTo(const QPointF& point, bool click = false) {
  const QPoint qt = ui::toQtGlobal(point).toPoint();
  QStringList args{"mousemove", "--sync", QString::number(qt.x()), QString::number(qt.y())};
  if (click) {
    args << "click"
         << "1";
  }
  ASSERT_EQ(QProcess::execute("xdotool", args), 0);
}

}  // namespace trellis::test
