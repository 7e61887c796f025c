#pragma once

#include <string>

#include "trellis/ui/base_window.h"

namespace trellis {

class UpdateView;

// The update window ("在线更新"): its content is an UpdateView of the full content size.
class UpdateWnd : public BaseWindow {
  Q_OBJECT

 public:
  explicit UpdateWnd(const QRectF& content_rect);

  void setUpdateUrl(const std::string& address);
  UpdateView* updateView() const;

 protected:
  // BaseWindow:
  std::unique_ptr<BaseView> getContentView(const QRectF& content_rect) override;
};

}  // namespace trellis
