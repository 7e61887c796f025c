#include "trellis/dialogs/cloud_collection/cloud_collection_controller.h"

namespace trellis {

void CloudCollectionController::updateData(const std::string& url,
                                           const CloudCollectionCounts& counts) {
  if (CloudCollectionBubble* wnd = bubble()) {
    wnd->updateData(url, counts);
  }
  // The height may have changed: the top-right corner goes back onto the host's point.
  setWndFrameOrigin();
}

}  // namespace trellis
