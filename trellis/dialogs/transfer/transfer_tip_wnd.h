#pragma once

#include <cstdint>

#include "trellis/ui/base_window.h"

namespace trellis {

class TransferTipData;
class TransferTipView;

// One transfer tip's window: 300 × 70, its content a TransferTipView.
class TransferTipWnd : public BaseWindow {
  Q_OBJECT

 public:
  explicit TransferTipWnd(const QRectF& content_rect);

  TransferTipView* tipView() const;
  void setType(int32_t type);
  void updateStatus(const TransferTipData& data);

 protected:
  // BaseWindow:
  std::unique_ptr<BaseView> getContentView(const QRectF& content_rect) override;
};

}  // namespace trellis
