#pragma once

#include "trellis/ui/base_wnd_controller.h"

namespace trellis {

class CloudCollectionUploadWnd;

// Keeps the cloud collection upload tip, hung from the host's point by its top-right corner.
class CloudCollectionUploadWndController : public BaseWndController {
  Q_OBJECT

 public:
  CloudCollectionUploadWnd* uploadWnd() const;

 protected:
  // BaseWndController:
  void initWindow() override;
};

}  // namespace trellis
