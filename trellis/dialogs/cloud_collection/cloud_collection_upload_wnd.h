#pragma once

#include "trellis/ui/base_window.h"

namespace trellis {

class CloudCollectionUploadView;

// The cloud collection upload tip's window: 250 × 70, its content a CloudCollectionUploadView.
class CloudCollectionUploadWnd : public BaseWindow {
  Q_OBJECT

 public:
  explicit CloudCollectionUploadWnd(const QRectF& content_rect);

  CloudCollectionUploadView* uploadView() const;

 protected:
  // BaseWindow:
  std::unique_ptr<BaseView> getContentView(const QRectF& content_rect) override;
};

}  // namespace trellis
