#pragma once

#include <cstdint>

#include "trellis/ui/base_wnd_controller.h"

namespace trellis {

class TransferTipData;
class TransferTipWnd;

// Keeps one transfer tip, hung from the host's point by its top-right corner; it cannot be
// dragged away.
class TransferTipWndController : public BaseWndController {
  Q_OBJECT

 public:
  TransferTipWnd* tipWnd() const;
  // The height by which the upload tip sits under the download tip.
  int64_t height() const { return height_; }

  void setType(int32_t type);
  void updateStatus(const TransferTipData& data);

 protected:
  // BaseWndController:
  void initWindow() override;

 private:
  int64_t height_ = 0;
};

}  // namespace trellis
