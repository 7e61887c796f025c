#include "trellis/dialogs/tip/tip_wnd_controller.h"

#include "trellis/dialogs/tip/tip_wnd.h"

namespace trellis {

TipWndController& TipWndController::getInstance() {
  // Lives until the process ends, like every manager of the library.
  static TipWndController* controller = BaseWndController::create<TipWndController>().release();
  return *controller;
}

TipWnd* TipWndController::tipWnd() const {
  return static_cast<TipWnd*>(window());
}

void TipWndController::initWindow() {
  if (!window()) {
    setWindow(BaseWindow::create<TipWnd>(QRectF(0, 0, 340, 200)));
  }
  setLocation(0);
  setRadius(10.0);
}

}  // namespace trellis
