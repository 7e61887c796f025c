#include "trellis/dialogs/new_download/new_download_ex_window_controller.h"

namespace trellis {

NewDownloadExWindowController& NewDownloadExWindowController::getInstance() {
  // Lives until the process ends, like every manager of the library.
  static NewDownloadExWindowController* controller =
      BaseWndController::create<NewDownloadExWindowController>().release();
  return *controller;
}

}  // namespace trellis
