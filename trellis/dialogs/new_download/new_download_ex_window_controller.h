#pragma once

#include "trellis/dialogs/new_download/new_download_ex_view.h"
#include "trellis/dialogs/new_download/new_download_ex_window.h"
#include "trellis/ui/dialog_controller.h"

namespace trellis {

// Keeps the dialog for a known download (window type 6), centred; one for the process.
class NewDownloadExWindowController
    : public DialogController<NewDownloadExView, NewDownloadExWindow> {
 public:
  static NewDownloadExWindowController& getInstance();

 protected:
  NewDownloadExWindowController() = default;
};

}  // namespace trellis
