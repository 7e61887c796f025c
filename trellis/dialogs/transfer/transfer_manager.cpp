/*
 * Keeps the download and upload tips in step with status messages, show requests and the pointer.
 * A status record is stored whether or not its tip exists, and a show request opens a tip for each
 * kind whose record has tasks. Closing rests on two flags, the host's request and the pointer
 * being on a tip; show requests, delayed closes and pointer changes all go through
 * updateCloseTimer(), which decides afresh whether the delay runs.
 */
#include "trellis/dialogs/transfer/transfer_manager.h"

#include "platform/base/log.h"
#include "platform/ui/one_shot_timer.h"
#include "trellis/dialogs/transfer/transfer_tip_data.h"
#include "trellis/dialogs/transfer/transfer_tip_wnd_controller.h"

namespace trellis {
namespace {

// False until the first record of the kind arrives, and for counts of zero or below.
bool hasTasks(const std::unique_ptr<TransferTipData>& data) {
  return data && data->task_count_ > 0;
}

void closeTip(const std::unique_ptr<TransferTipWndController>& controller) {
  if (controller && controller->window()) {
    controller->window()->close();
  }
}

}  // namespace

TransferManager& TransferManager::getInstance() {
  // Kept until the process ends, with its windows.
  static TransferManager* instance = new TransferManager;
  return *instance;
}

TransferManager::TransferManager() = default;
TransferManager::~TransferManager() = default;

bool TransferManager::isShowDownloadWnd() const {
  return hasTasks(download_data_);
}

bool TransferManager::isShowUploadWnd() const {
  return hasTasks(upload_data_);
}

bool TransferManager::isCloseTimerPending() const {
  return close_timer_ && close_timer_->isRunning();
}

void TransferManager::showTransferTipWnd(const WndParam& param,
                                         const std::string& extra_param,
                                         HostCallback callback,
                                         void* user_data) {
  // Remembered because later status messages restack the upload tip without a new position.
  origin_y_ = param.y;
  // Withdraws a close that is still waiting: with the flag cleared, updateCloseTimer() stops the
  // timer and starts no other.
  isCloseTransferTipWnd_ = false;
  updateCloseTimer();
  if (isShowDownloadWnd()) {
    showTip(download_controller_, TransferTipView::kDownload, *download_data_, param, extra_param,
            callback, user_data);
  }
  if (isShowUploadWnd()) {
    showTip(upload_controller_, TransferTipView::kUpload, *upload_data_, param, extra_param,
            callback, user_data);
  }
  // Comes last because both tips were shown with the same param, and stacking needs the
  // controllers made above.
  reposTransferWnd();
}

void TransferManager::showTip(std::unique_ptr<TransferTipWndController>& controller,
                              int32_t type,
                              const TransferTipData& data,
                              const WndParam& param,
                              const std::string& extra_param,
                              HostCallback callback,
                              void* user_data) {
  // Only a new tip has to be filled here; an existing one receives its records in
  // updateTransferTipStatus().
  if (!controller) {
    controller = BaseWndController::create<TransferTipWndController>();
    controller->setType(type);
    controller->updateStatus(data);
  }
  controller->show(&param, extra_param, callback, user_data);
}

void TransferManager::updateTransferTipStatus(const std::string& text) {
  std::unique_ptr<TransferTipData> data = TransferTipData::parseData(text);
  if (!data) {
    return;
  }
  // A reference, so the move below replaces the member itself. The kind is read here and for the
  // controller before that move empties data.
  std::unique_ptr<TransferTipData>& stored = data->upload_ ? upload_data_ : download_data_;
  TransferTipWndController* controller =
      data->upload_ ? upload_controller_.get() : download_controller_.get();
  stored = std::move(data);
  if (controller) {
    controller->updateStatus(*stored);
  }
  // A changed download count can move the upload tip: when downloads drop to zero it goes back to
  // the anchor.
  reposTransferWnd();
}

void TransferManager::reposTransferWnd() {
  platform::logf("Dorv:[Transfer]reposTransferWnd start");
  if (!isShowUploadWnd() || !upload_controller_) {
    platform::logf("Dorv:[Transfer]reposTransferWnd upload wnd is not show");
    return;
  }
  platform::logf("Dorv:[Transfer]reposTransferWnd origin.y = %ld", static_cast<long>(origin_y_));
  int64_t y = origin_y_;
  if (isShowDownloadWnd() && download_controller_) {
    // Screen y grows upwards here, so subtracting puts the upload tip below: anchor 700 and height
    // 70 give 630.
    y = origin_y_ - download_controller_->height();
  }
  platform::logf("Dorv:[Transfer]reposTransferWnd upload wnd y = %ld", static_cast<long>(y));
  upload_controller_->resetWindowY(static_cast<double>(y));
  platform::logf("Dorv:[Transfer]reposTransferWnd end");
}

void TransferManager::closeTransferTipWnd(bool immediately) {
  // Stays set after the tips have closed, until the next show clears it.
  isCloseTransferTipWnd_ = true;
  if (!immediately) {
    updateCloseTimer();
    return;
  }
  cancelCloseTimer();
  // Does not look at the pointer flag, so a click closes the tips even with the pointer on one.
  closeTransferTipWndDelay();
}

void TransferManager::setIsMouseInTransferTipWnd(bool inside) {
  isMouseInTransferTipWnd_ = inside;
  updateCloseTimer();
}

void TransferManager::updateCloseTimer() {
  // Stopping first means that each call which starts the timer grants the full delay again.
  cancelCloseTimer();
  if (!isMouseInTransferTipWnd_ && isCloseTransferTipWnd_) {
    // A fresh timer each time, on the clock that runs now.
    close_timer_ = ui::OneShotTimer::create();
    // The instance is never deleted, so the captured this outlives the timer.
    close_timer_->start(kCloseDelay, [this] { closeTransferTipWndDelay(); });
  }
}

void TransferManager::cancelCloseTimer() {
  if (close_timer_) {
    close_timer_->stop();
  }
}

void TransferManager::closeTransferTipWndDelay() {
  closeTip(download_controller_);
  closeTip(upload_controller_);
  // No tip is left under the pointer, whatever the window system reported on the way.
  isMouseInTransferTipWnd_ = false;
}

}  // namespace trellis
