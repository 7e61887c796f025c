#pragma once

#include "trellis/ui/base_wnd_controller.h"

namespace trellis {

class CloudCollectionResultWnd;

// Keeps the cloud collection result tip, hung from the host's point by its top-right corner.
class CloudCollectionResultWndController : public BaseWndController {
  Q_OBJECT

 public:
  CloudCollectionResultWnd* resultWnd() const;

 protected:
  // BaseWndController:
  void initWindow() override;
};

}  // namespace trellis
