#pragma once

#include <cstdint>
#include <string>

#include "trellis/ui/base_wnd_controller.h"

namespace trellis {

class CloudCollectionBubble;

// Keeps the cloud collection bubble, hung from the host's point by its top-right corner, and
// re-anchors it there whenever the browser's counts change its height.
class CloudCollectionController : public BaseWndController {
  Q_OBJECT

 public:
  CloudCollectionBubble* bubble() const;

  void updateData(const std::string& url,
                  int32_t pic_count,
                  int32_t video_count,
                  int32_t audio_count,
                  int32_t custom_count,
                  int32_t magnet_count);

 protected:
  // BaseWndController:
  void initWindow() override;
};

}  // namespace trellis
