/*
 * Holds the table that says what the update window shows in each of its eight states and hands out
 * the row for a state number. Rows are filled by position, so the order of the fields in
 * UpdateStateLayout and the order of the rows both carry meaning.
 */
#include "trellis/update/update_state_layout.h"

#include <array>

namespace trellis {
namespace {

using Line = UpdateStateLayout::VersionLine;

constexpr const char* kChecking = "正在检查新版本...";

// Index = UpdateView::type_.
constexpr std::array<UpdateStateLayout, 8> kLayouts = {{
    // 0 not started: only the construction headline.
    {nullptr, nullptr, nullptr, kChecking, Line::kHidden, false, false, nullptr, false},
    // 1 up to date
    {nullptr, nullptr, "确定", "你的Zelk浏览器已经是最新版本", Line::kCurrentVersion, false, false,
     nullptr, false},
    // 2 new version
    {"立即更新", "以后再说", nullptr, "Zelk浏览器有新版本，立即更新吧！", Line::kHidden, true, true,
     nullptr, true},
    // 3 checking
    {nullptr, "取消", nullptr, kChecking, Line::kHidden, false, false, nullptr, false},
    // 4 check failed
    {nullptr, "取消", nullptr, "检查新版本失败...", Line::kHidden, false, false, nullptr, false},
    // 5 downloading
    {nullptr, "取消", nullptr, "正在更新Zelk浏览器...", Line::kHidden, false, false,
     "正在下载更新版本...", true},
    // 6 download stopped
    {"重试", "打开现有版本", nullptr, "更新中止", Line::kHidden, false, false, "你取消了安装",
     true},
    // 7 download complete
    {"立即安装", "取消", nullptr, "更新完成", Line::kDownloadDone, false, false, nullptr, false},
}};

}  // namespace

// The range check comes before the index: -1 and 8 both give row 0, so the reference returned is
// valid for every int and refers to static data.
const UpdateStateLayout& UpdateStateLayout::forType(int type) {
  return type >= 0 && type < static_cast<int>(kLayouts.size()) ? kLayouts[type] : kLayouts[0];
}

}  // namespace trellis
