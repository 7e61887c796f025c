/*
 * Feeds hand-made window lists to the window check of a press, so no real window is needed. One
 * test runs a table of lists, front to back, against a pointer fixed at (150, 150) and compares
 * the verdicts; the other captures the log and compares its lines for the different ways the check
 * can end. Both build their windows with one helper, so a case spells out only what it changes.
 */
#include "gesture_agent/agent/windows_under_mouse.h"

#include <gtest/gtest.h>

#include "platform/base/log_capture.h"

namespace gesture {
namespace {

// Leaves on_screen at the default of WindowInfo; the cases that expect true rely on that default
// meaning visible.
WindowInfo window(const char* title, QRectF bounds, int layer = 0, double alpha = 1.0) {
  WindowInfo info;
  info.owner_name = "TestApp";
  info.owner_pid = 42;
  info.title = title;
  info.bounds = bounds;
  info.layer = layer;
  info.alpha = alpha;
  return info;
}

// The edge cases are built around this point: a window from x 50 to 150 just misses it, while one
// starting at (150, 150) holds it.
const QPointF kPointer(150, 150);
const QRectF kUnderPointer(100, 100, 200, 200);

struct Case {
  const char* name;
  std::vector<WindowInfo> windows;  // front to back
  bool blocked;
};

TEST(WindowsUnderMouseTest, FirstVisibleWindowUnderThePointerDecides) {
  WindowInfo hidden = window("图片查看器", kUnderPointer);
  hidden.on_screen = false;
  // The alpha of 0.1 passes because the check narrows it to float before comparing it with 0.1f.
  // As a double, 0.1 is slightly smaller than 0.1f and the window would be looked through like the
  // one at 0.09.
  const Case cases[] = {
      {"no window", {}, false},
      {"image viewer", {window("图片查看器", kUnderPointer)}, true},
      {"messages", {window("消息", kUnderPointer)}, true},
      {"transfers", {window("传输管理", kUnderPointer)}, true},
      {"about", {window("关于", kUnderPointer)}, true},
      {"update", {window("在线更新", kUnderPointer)}, true},
      {"ordinary title", {window("新标签页", kUnderPointer)}, false},
      {"title only contains a blocked one", {window("消息中心", kUnderPointer)}, false},
      {"blocked window elsewhere", {window("图片查看器", QRectF(400, 400, 50, 50))}, false},
      {"right edge lies outside", {window("图片查看器", QRectF(50, 100, 100, 100))}, false},
      {"left edge lies inside", {window("图片查看器", QRectF(150, 150, 10, 10))}, true},
      {"behind an ordinary window",
       {window("新标签页", kUnderPointer), window("图片查看器", kUnderPointer)},
       false},
      {"an overlay in front sorts after ordinary windows",
       {window("", kUnderPointer, 25), window("图片查看器", kUnderPointer)},
       true},
      {"faint window in front is looked through",
       {window("新标签页", kUnderPointer, 0, 0.09), window("图片查看器", kUnderPointer)},
       true},
      {"a window at the faintness limit counts",
       {window("新标签页", kUnderPointer, 0, 0.1), window("图片查看器", kUnderPointer)},
       false},
      {"off-screen window in front is looked through",
       {hidden, window("关于", kUnderPointer)},
       true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(improvedWindowsUnderMouse(c.windows, kPointer), c.blocked) << c.name;
  }
}

TEST(WindowsUnderMouseTest, LogsEachStep) {
  {
    platform::LogCapture log;
    EXPECT_FALSE(improvedWindowsUnderMouse(std::nullopt, kPointer));
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{"开始获取鼠标下方活跃窗口", "无法获取窗口列表"}));
  }
  {
    platform::LogCapture log;
    EXPECT_TRUE(
        improvedWindowsUnderMouse(std::vector{window("图片查看器", kUnderPointer)}, kPointer));
    // A blocked title returns before the closing line is written, so the list ends with the match.
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{"开始获取鼠标下方活跃窗口",
                                        "👉 TestApp (PID:42) - '图片查看器'", "找到你了！！！"}));
  }
  {
    platform::LogCapture log;
    WindowInfo nameless = window("", kUnderPointer);
    nameless.owner_name.clear();
    EXPECT_FALSE(improvedWindowsUnderMouse(std::vector{nameless}, kPointer));
    // Without a title the owner is not logged either, so the missing owner name leaves no trace
    // here.
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{"开始获取鼠标下方活跃窗口", "不能获取到窗口标题！",
                                        "====== 窗口检测结束 ======"}));
  }
  {
    platform::LogCapture log;
    WindowInfo unnamed_owner = window("新标签页", kUnderPointer);
    unnamed_owner.owner_name.clear();
    EXPECT_FALSE(improvedWindowsUnderMouse(std::vector{unnamed_owner}, kPointer));
    EXPECT_TRUE(log.contains("👉 未知应用 (PID:42) - '新标签页'"));
    EXPECT_TRUE(log.contains("====== 窗口检测结束 ======"));
  }
}

}  // namespace
}  // namespace gesture
