#include "trellis/dialogs/new_download/new_download_ex_window_controller.h"

#include "trellis/dialogs/new_download/new_download_dialog_view.h"
#include "trellis/dialogs/new_download/new_download_ex_window.h"

namespace trellis {

NewDownloadExWindowController& NewDownloadExWindowController::getInstance() {
  // Lives until the process ends, like every manager of the library.
  static NewDownloadExWindowController* controller =
      BaseWndController::create<NewDownloadExWindowController>().release();
  return *controller;
}

NewDownloadExWindow* NewDownloadExWindowController::exWindow() const {
  return static_cast<NewDownloadExWindow*>(window());
}

void NewDownloadExWindowController::initWindow() {
  if (!window()) {
    setWindow(BaseWindow::create<NewDownloadExWindow>(
        QRectF(0, 0, NewDownloadDialogView::kWidth, NewDownloadExWindow::kHeight)));
  }
  setLocation(0);
}

void NewDownloadExWindowController::initWindowFrame() {
  window()->setMinimumSize(int(NewDownloadDialogView::kWidth), int(NewDownloadExWindow::kHeight));
}

}  // namespace trellis
