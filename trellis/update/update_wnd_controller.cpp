/*
 * Creates the update window on the first initWindow() and keeps it for later ones, and hands an
 * address through the window to its view; while there is no window yet, an address goes nowhere.
 */
#include "trellis/update/update_wnd_controller.h"

#include "trellis/update/update_view.h"
#include "trellis/update/update_wnd.h"

namespace trellis {

void UpdateWndController::initWindow() {
  if (!window()) {
    setWindow(BaseWindow::create<UpdateWnd>(QRectF(0, 0, UpdateView::kWidth, UpdateView::kHeight)));
  }
  setLocation(0);
  setRadius(10.0);
}

void UpdateWndController::show() {
  const WndParam none{};
  BaseWndController::show(&none, "", nullptr, nullptr);
}

void UpdateWndController::setUpdateUrl(const std::string& address) {
  if (UpdateWnd* wnd = updateWnd()) {
    wnd->setUpdateUrl(address);
  }
}

UpdateWnd* UpdateWndController::updateWnd() const {
  return static_cast<UpdateWnd*>(window());
}

}  // namespace trellis
