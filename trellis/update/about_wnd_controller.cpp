/*
 * Creates the about window on first use and keeps it for later requests, while its location and
 * corner radius are applied at every initWindow.
 */
#include "trellis/update/about_wnd_controller.h"

#include "trellis/update/about_view.h"
#include "trellis/update/about_wnd.h"

namespace trellis {

void AboutWndController::initWindow() {
  if (!window()) {
    setWindow(BaseWindow::create<AboutWnd>(QRectF(0, 0, AboutView::kWidth, AboutView::kHeight)));
  }
  setLocation(0);
  setRadius(10.0);
}

void AboutWndController::show() {
  const WndParam none{};
  BaseWndController::show(&none, "", nullptr, nullptr);
}

}  // namespace trellis
