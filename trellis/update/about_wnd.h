#pragma once

#include "trellis/ui/base_window.h"

namespace trellis {

// The about window ("关于"): its content is an AboutView of the full content size.
class AboutWnd : public BaseWindow {
  Q_OBJECT

 public:
  explicit AboutWnd(const QRectF& content_rect);

 protected:
  // BaseWindow:
  std::unique_ptr<BaseView> getContentView(const QRectF& content_rect) override;
};

}  // namespace trellis
