/*
 * Declares a window that makes its own content view in getContentView() and returns it through
 * resultView() without a cast by the caller.
 */
#pragma once

#include "trellis/ui/base_window.h"

namespace trellis {

class OfflineResultView;

// The offline result window, 340 × 200.
class OfflineResultWnd : public BaseWindow {
  Q_OBJECT

 public:
  explicit OfflineResultWnd(const QRectF& content_rect);

  OfflineResultView* resultView() const;

 protected:
  // BaseWindow:
  std::unique_ptr<BaseView> getContentView(const QRectF& content_rect) override;
};

}  // namespace trellis
