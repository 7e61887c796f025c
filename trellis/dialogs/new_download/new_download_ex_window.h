#pragma once

#include "trellis/ui/base_window.h"

namespace trellis {

class NewDownloadExView;

// The window of the dialog for a known download, titled "新建下载任务", 550 × 190.
class NewDownloadExWindow : public BaseWindow {
  Q_OBJECT

 public:
  static constexpr double kHeight = 190;

  explicit NewDownloadExWindow(const QRectF& content_rect);

  NewDownloadExView* exView() const;

 protected:
  // BaseWindow:
  std::unique_ptr<BaseView> getContentView(const QRectF& content_rect) override;
};

}  // namespace trellis
