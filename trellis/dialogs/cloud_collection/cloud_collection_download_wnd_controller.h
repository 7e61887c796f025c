#pragma once

#include "trellis/ui/base_wnd_controller.h"

namespace trellis {

class CloudCollectionDownloadWnd;

// Keeps the cloud collection download window, centred on the screen.
class CloudCollectionDownloadWndController : public BaseWndController {
  Q_OBJECT

 public:
  CloudCollectionDownloadWnd* downloadWnd() const;

 protected:
  // BaseWndController:
  void initWindow() override;
};

}  // namespace trellis
