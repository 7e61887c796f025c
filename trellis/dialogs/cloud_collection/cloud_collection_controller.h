#pragma once

#include <cstdint>
#include <string>

#include "trellis/dialogs/cloud_collection/cloud_collection_counts.h"
#include "trellis/ui/base_wnd_controller.h"

namespace trellis {

class CloudCollectionBubble;

// Keeps the cloud collection bubble, hung from the host's point by its top-right corner, and
// re-anchors it there whenever the browser's counts change its height.
class CloudCollectionController : public BaseWndController {
  Q_OBJECT

 public:
  CloudCollectionBubble* bubble() const;

  void updateData(const std::string& url, const CloudCollectionCounts& counts);

 protected:
  // BaseWndController:
  void initWindow() override;
};

}  // namespace trellis
