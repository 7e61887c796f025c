/*
 * Creates the upload tip's window on the first initWindow and keeps it for later calls, while the
 * location is set again each time.
 */
#include "trellis/dialogs/cloud_collection/cloud_collection_upload_wnd_controller.h"

#include "trellis/dialogs/cloud_collection/cloud_collection_upload_view.h"
#include "trellis/dialogs/cloud_collection/cloud_collection_upload_wnd.h"

namespace trellis {

void CloudCollectionUploadWndController::initWindow() {
  if (!window()) {
    setWindow(BaseWindow::create<CloudCollectionUploadWnd>(
        QRectF(0, 0, CloudCollectionUploadView::kWidth, CloudCollectionUploadView::kHeight)));
  }
  setLocation(4);
}

CloudCollectionUploadWnd* CloudCollectionUploadWndController::uploadWnd() const {
  // The cast holds as long as initWindow is what sets the window.
  return static_cast<CloudCollectionUploadWnd*>(window());
}

}  // namespace trellis
