#pragma once

#include "trellis/ui/base_wnd_controller.h"

namespace trellis {

class NewDownloadExWindow;

// Keeps the dialog for a known download (window type 6), centred; one for the process.
class NewDownloadExWindowController : public BaseWndController {
  Q_OBJECT

 public:
  static NewDownloadExWindowController& getInstance();

  NewDownloadExWindow* exWindow() const;

 protected:
  // BaseWndController:
  void initWindow() override;
  void initWindowFrame() override;
};

}  // namespace trellis
