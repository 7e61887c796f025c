#pragma once

#include <string>

#include "trellis/dialogs/cloud_collection/cloud_collection_bubble.h"
#include "trellis/dialogs/cloud_collection/cloud_collection_counts.h"
#include "trellis/ui/dialog_controller.h"

namespace trellis {

// Keeps the cloud collection bubble and re-anchors it at the host's point by its top-right
// corner whenever the browser's counts change its height.
class CloudCollectionController
    : public DialogController<CloudCollectionView, CloudCollectionBubble> {
  Q_OBJECT

 public:
  CloudCollectionBubble* bubble() const { return dialogWindow(); }

  void updateData(const std::string& url, const CloudCollectionCounts& counts);

 protected:
  CloudCollectionController() = default;
};

}  // namespace trellis
