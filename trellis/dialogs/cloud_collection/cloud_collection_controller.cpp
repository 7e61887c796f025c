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
                                           int32_t pic_count,
                                           int32_t video_count,
                                           int32_t audio_count,
                                           int32_t custom_count,
                                           int32_t magnet_count) {
  if (CloudCollectionBubble* wnd = bubble()) {
    wnd->updateData(url, pic_count, video_count, audio_count, custom_count, magnet_count);
  }
  // The height may have changed: the top-right corner goes back onto the host's point.
  setWndFrameOrigin();
}

}  // namespace trellis
