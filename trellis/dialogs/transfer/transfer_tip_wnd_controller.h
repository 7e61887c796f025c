#pragma once

#include <cstdint>

#include "trellis/dialogs/keyboard_free_window.h"
#include "trellis/dialogs/transfer/transfer_tip_view.h"
#include "trellis/ui/dialog_controller.h"

namespace trellis {

class TransferTipData;

// Keeps one transfer tip. Tips come and go with the transfers while the user works elsewhere:
// they never take the keyboard.
class TransferTipWndController
    : public DialogController<TransferTipView, KeyboardFreeWindow<TransferTipView>> {
  Q_OBJECT

 public:
  // The height by which the upload tip sits under the download tip.
  int64_t height() const { return height_; }

  void setType(int32_t type);
  void updateStatus(const TransferTipData& data);

 protected:
  TransferTipWndController() = default;

  // BaseWndController:
  void initWindow() override;

 private:
  int64_t height_ = 0;
};

}  // namespace trellis
