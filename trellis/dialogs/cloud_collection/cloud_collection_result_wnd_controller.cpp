/*
 * Creates the result tip's window on first use and fixes its placement.
 */
#include "trellis/dialogs/cloud_collection/cloud_collection_result_wnd_controller.h"

#include "trellis/dialogs/cloud_collection/cloud_collection_result_view.h"
#include "trellis/dialogs/cloud_collection/cloud_collection_result_wnd.h"

namespace trellis {

void CloudCollectionResultWndController::initWindow() {
  // A later call keeps the window but sets its location and immobility again.
  if (!window()) {
    setWindow(BaseWindow::create<CloudCollectionResultWnd>(
        QRectF(0, 0, CloudCollectionResultView::kWidth, CloudCollectionResultView::kHeight)));
  }
  setLocation(4);
  setIsWindowCanMove(false);
}

CloudCollectionResultWnd* CloudCollectionResultWndController::resultWnd() const {
  // The unchecked cast relies on initWindow storing this window type.
  return static_cast<CloudCollectionResultWnd*>(window());
}

}  // namespace trellis
