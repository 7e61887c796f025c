#include "trellis/dialogs/transfer/transfer_tip_wnd_controller.h"

#include "trellis/dialogs/transfer/transfer_tip_wnd.h"

namespace trellis {
namespace {

constexpr double kWidth = 300;
constexpr int64_t kHeight = 70;

}  // namespace

void TransferTipWndController::initWindow() {
  if (window()) {
    return;
  }
  height_ = kHeight;
  setLocation(4);
  setIsWindowCanMove(false);
  setWindow(BaseWindow::create<TransferTipWnd>(QRectF(0, 0, kWidth, kHeight)));
}

TransferTipWnd* TransferTipWndController::tipWnd() const {
  return static_cast<TransferTipWnd*>(window());
}

void TransferTipWndController::setType(int32_t type) {
  if (TransferTipWnd* wnd = tipWnd()) {
    wnd->setType(type);
  }
}

void TransferTipWndController::updateStatus(const TransferTipData& data) {
  if (TransferTipWnd* wnd = tipWnd()) {
    wnd->updateStatus(data);
  }
}

}  // namespace trellis
