#pragma once

#include "trellis/ui/base_window.h"

namespace trellis {

class TipView;

// The tip window: borderless, rounded, sized by its view. It never takes the keyboard from the
// window the user is typing in.
class TipWnd : public BaseWindow {
  Q_OBJECT

 public:
  explicit TipWnd(const QRectF& content_rect);

  TipView* tipView() const;

  // BaseWindow:
  bool canBecomeKeyWindow() const override { return false; }

 protected:
  // BaseWindow:
  std::unique_ptr<BaseView> getContentView(const QRectF& content_rect) override;
};

}  // namespace trellis
