/*
 * Creates the download window on first use and places it.
 */
#include "trellis/dialogs/cloud_collection/cloud_collection_download_wnd_controller.h"

#include "trellis/dialogs/cloud_collection/cloud_collection_download_view.h"
#include "trellis/dialogs/cloud_collection/cloud_collection_download_wnd.h"

namespace trellis {

void CloudCollectionDownloadWndController::initWindow() {
  // An existing window is reused with its content; the location is set again on each call.
  if (!window()) {
    setWindow(BaseWindow::create<CloudCollectionDownloadWnd>(
        QRectF(0, 0, CloudCollectionDownloadView::kWidth, CloudCollectionDownloadView::kHeight)));
  }
  setLocation(0);
}

CloudCollectionDownloadWnd* CloudCollectionDownloadWndController::downloadWnd() const {
  // The unchecked cast relies on initWindow storing this window type.
  return static_cast<CloudCollectionDownloadWnd*>(window());
}

}  // namespace trellis
