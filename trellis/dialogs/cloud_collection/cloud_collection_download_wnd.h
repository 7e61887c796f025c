#pragma once

#include "trellis/ui/base_window.h"

namespace trellis {

class CloudCollectionDownloadView;

// The cloud collection download window: 540 × 328, its content a CloudCollectionDownloadView.
class CloudCollectionDownloadWnd : public BaseWindow {
  Q_OBJECT

 public:
  explicit CloudCollectionDownloadWnd(const QRectF& content_rect);

  CloudCollectionDownloadView* downloadView() const;

 protected:
  // BaseWindow:
  std::unique_ptr<BaseView> getContentView(const QRectF& content_rect) override;
};

}  // namespace trellis
