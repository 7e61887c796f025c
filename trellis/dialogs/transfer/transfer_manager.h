#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "trellis/base/wnd_param.h"
#include "trellis/trellis.h"

namespace ui {
class OneShotTimer;
}

namespace trellis {

class TransferTipData;
class TransferTipWndController;

// Owns the download and upload tips (window type 12), the latest status record of each
// (host message type 3) and the delay with which they close: a moment after the host asks,
// never while the pointer rests on one of them. Main thread.
class TransferManager {
 public:
  // Seconds between the host's close request (or the pointer leaving) and the tips closing.
  static constexpr double kCloseDelay = 0.1;

  static TransferManager& getInstance();
  TransferManager(const TransferManager&) = delete;
  TransferManager& operator=(const TransferManager&) = delete;

  void showTransferTipWnd(const WndParam& param,
                          const std::string& extra_param,
                          HostCallback callback,
                          void* user_data);
  // A status message: updates the tip of its kind when there is one; never shows a tip.
  void updateTransferTipStatus(const std::string& text);
  // The host's close request waits for the delay; a click closes at once.
  void closeTransferTipWnd(bool immediately);
  void setIsMouseInTransferTipWnd(bool inside);

  bool isShowDownloadWnd() const;
  bool isShowUploadWnd() const;
  bool isCloseTimerPending() const;
  bool isMouseInTransferTipWnd() const { return isMouseInTransferTipWnd_; }

  TransferTipWndController* downloadController() const { return download_controller_.get(); }
  TransferTipWndController* uploadController() const { return upload_controller_.get(); }

 private:
  TransferManager();
  ~TransferManager();

  // Puts the upload tip under the download tip, or at the anchor when no download runs.
  void reposTransferWnd();
  void updateCloseTimer();
  void cancelCloseTimer();
  void closeTransferTipWndDelay();
  // Shows the tip of one kind, making it from its record on first need.
  void showTip(std::unique_ptr<TransferTipWndController>& controller,
               int32_t type,
               const TransferTipData& data,
               const WndParam& param,
               const std::string& extra_param,
               HostCallback callback,
               void* user_data);

  std::unique_ptr<TransferTipWndController> upload_controller_;
  std::unique_ptr<TransferTipWndController> download_controller_;
  std::unique_ptr<TransferTipData> upload_data_;
  std::unique_ptr<TransferTipData> download_data_;
  int64_t origin_y_ = 0;
  bool isCloseTransferTipWnd_ = false;
  bool isMouseInTransferTipWnd_ = false;
  std::unique_ptr<ui::OneShotTimer> close_timer_;
};

}  // namespace trellis
