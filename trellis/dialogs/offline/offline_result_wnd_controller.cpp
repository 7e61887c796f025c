/*
 * Makes the window when none is set yet and keeps it on later initWindow() calls, applying
 * location 0 every time; resultWnd() returns it under its own type.
 */
#include "trellis/dialogs/offline/offline_result_wnd_controller.h"

#include "trellis/dialogs/offline/offline_result_view.h"
#include "trellis/dialogs/offline/offline_result_wnd.h"

namespace trellis {

OfflineResultWnd* OfflineResultWndController::resultWnd() const {
  return static_cast<OfflineResultWnd*>(window());
}

void OfflineResultWndController::initWindow() {
  if (!window()) {
    setWindow(BaseWindow::create<OfflineResultWnd>(
        QRectF(0, 0, OfflineResultView::kWidth, OfflineResultView::kHeight)));
  }
  setLocation(0);
}

}  // namespace trellis
