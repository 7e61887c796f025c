#pragma once

#include "trellis/ui/base_window.h"

namespace trellis {

class CloudCollectionResultView;

// The cloud collection result tip's window: 250 × 70, its content a CloudCollectionResultView.
class CloudCollectionResultWnd : public BaseWindow {
  Q_OBJECT

 public:
  explicit CloudCollectionResultWnd(const QRectF& content_rect);

  CloudCollectionResultView* resultView() const;

 protected:
  // BaseWindow:
  std::unique_ptr<BaseView> getContentView(const QRectF& content_rect) override;
};

}  // namespace trellis
