#include "gesture_agent/agent/windows_under_mouse.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/base/log.h"
#include "platform/ui/screen_geometry.h"

namespace gesture {
namespace {

constexpr std::array<std::string_view, 5> kBlockedTitles = {"图片查看器", "消息", "传输管理",
                                                            "关于", "在线更新"};
// Windows fainter than this are not looked at. A window's bounds hold their left and top edges,
// not their right and bottom ones.
constexpr float kMinimumAlpha = 0.1f;
constexpr char kCheckEnd[] = "====== 窗口检测结束 ======";

}  // namespace

bool improvedWindowsUnderMouse(const std::optional<std::vector<WindowInfo>>& windows,
                               const QPointF& location) {
  platform::logLine("开始获取鼠标下方活跃窗口");
  if (!windows) {
    platform::logLine("无法获取窗口列表");
    return false;
  }
  std::vector<const WindowInfo*> kept;
  for (const WindowInfo& window : *windows) {
    if (static_cast<float>(window.alpha) >= kMinimumAlpha && window.on_screen &&
        ui::frameContains(window.bounds, location)) {
      kept.push_back(&window);
    }
  }
  // Higher layers (panels, the agent's own overlay) go after the ordinary windows; windows of
  // one layer keep their front-to-back order.
  std::stable_sort(kept.begin(), kept.end(),
                   [](const WindowInfo* a, const WindowInfo* b) { return a->layer < b->layer; });
  if (!kept.empty()) {
    const WindowInfo& first = *kept.front();
    const std::string owner = first.owner_name.empty() ? "未知应用" : first.owner_name;
    if (first.title.empty()) {
      platform::logLine("不能获取到窗口标题！");
    } else {
      platform::logf("👉 %s (PID:%lld) - '%s'", owner.c_str(),
                     static_cast<long long>(first.owner_pid), first.title.c_str());
      if (std::find(kBlockedTitles.begin(), kBlockedTitles.end(), first.title) !=
          kBlockedTitles.end()) {
        platform::logLine("找到你了！！！");
        return true;
      }
    }
  }
  platform::logLine(kCheckEnd);
  return false;
}

}  // namespace gesture
