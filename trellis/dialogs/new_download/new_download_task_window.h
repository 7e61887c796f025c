#pragma once

#include "trellis/ui/base_window.h"

namespace trellis {

class NewDownloadTaskView;

// The address dialog's window, titled "新建下载任务"; 550 wide, 130 high while collapsed and
// 250 while expanded.
class NewDownloadTaskWindow : public BaseWindow {
  Q_OBJECT

 public:
  static constexpr double kMaximumHeight = 250;
  static constexpr double kMinimumHeight = 130;

  explicit NewDownloadTaskWindow(const QRectF& content_rect);

  NewDownloadTaskView* taskView() const;

 protected:
  // BaseWindow:
  std::unique_ptr<BaseView> getContentView(const QRectF& content_rect) override;
};

}  // namespace trellis
