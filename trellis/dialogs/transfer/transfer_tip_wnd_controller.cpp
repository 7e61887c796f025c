/*
 * Forwards the type and status to the tip's view, dropping them while there is none, and records
 * the layout height when the window is first set up.
 */
#include "trellis/dialogs/transfer/transfer_tip_wnd_controller.h"

namespace trellis {

void TransferTipWndController::initWindow() {
  // Repeated calls keep the existing window.
  if (window()) {
    return;
  }
  height_ = static_cast<int64_t>(TransferTipView::kLayout.height);
  DialogController::initWindow();
}

void TransferTipWndController::setType(int32_t type) {
  if (TransferTipView* tip = view()) {
    tip->setType(type);
  }
}

void TransferTipWndController::updateStatus(const TransferTipData& data) {
  if (TransferTipView* tip = view()) {
    tip->updateStatus(data);
  }
}

}  // namespace trellis
