#include "trellis/dialogs/tip/tip_wnd_controller.h"

namespace trellis {

TipWndController& TipWndController::getInstance() {
  // Lives until the process ends, like every manager of the library.
  static TipWndController* controller = BaseWndController::create<TipWndController>().release();
  return *controller;
}

}  // namespace trellis
