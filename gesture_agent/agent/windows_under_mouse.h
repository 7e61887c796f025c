#pragma once

#include <QPointF>

#include <optional>
#include <vector>

#include "gesture_agent/agent/gesture_platform.h"

namespace gesture {

// The window check of a press: true when the first visible window under `location` (global
// display coordinates) is one of the browser's own tool windows ("图片查看器", "消息", "传输管理",
// "关于", "在线更新"), over which no gesture starts. `windows` is the on-screen list, front to
// back, or no value when it could not be had. Every step is logged.
bool improvedWindowsUnderMouse(const std::optional<std::vector<WindowInfo>>& windows,
                               const QPointF& location);

}  // namespace gesture
