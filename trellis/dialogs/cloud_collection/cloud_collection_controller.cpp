#include "trellis/dialogs/cloud_collection/cloud_collection_controller.h"

#include "trellis/dialogs/cloud_collection/cloud_collection_bubble.h"
#include "trellis/dialogs/cloud_collection/cloud_collection_view.h"

namespace trellis {

void CloudCollectionController::initWindow() {
  if (!window()) {
    setWindow(
        BaseWindow::create<CloudCollectionBubble>(QRectF(0, 0, CloudCollectionView::kWidth, 340)));
  }
  setLocation(4);
}

CloudCollectionBubble* CloudCollectionController::bubble() const {
  return static_cast<CloudCollectionBubble*>(window());
}

void CloudCollectionController::updateData(const std::string& url,
                                           const CloudCollectionCounts& counts) {
  if (CloudCollectionBubble* wnd = bubble()) {
    wnd->updateData(url, counts);
  }
  // The height may have changed: the top-right corner goes back onto the host's point.
  setWndFrameOrigin();
}

}  // namespace trellis
