#include "trellis/dialogs/new_download/new_download_task_window_controller.h"

#include "platform/ui/window_geometry.h"
#include "trellis/dialogs/new_download/new_download_dialog_view.h"
#include "trellis/dialogs/new_download/new_download_task_window.h"

namespace trellis {
namespace {

constexpr double kGrowth =
    NewDownloadTaskWindow::kMaximumHeight - NewDownloadTaskWindow::kMinimumHeight;

}  // namespace

NewDownloadTaskWindowController& NewDownloadTaskWindowController::getInstance() {
  // Lives until the process ends, like every manager of the library.
  static NewDownloadTaskWindowController* controller =
      BaseWndController::create<NewDownloadTaskWindowController>().release();
  return *controller;
}

NewDownloadTaskWindow* NewDownloadTaskWindowController::taskWindow() const {
  return static_cast<NewDownloadTaskWindow*>(window());
}

void NewDownloadTaskWindowController::initWindow() {
  if (!window()) {
    setWindow(BaseWindow::create<NewDownloadTaskWindow>(
        QRectF(0, 0, NewDownloadDialogView::kWidth, NewDownloadTaskWindow::kMaximumHeight)));
  }
  setLocation(0);
}

void NewDownloadTaskWindowController::initWindowFrame() {
  window()->setMinimumSize(int(NewDownloadDialogView::kWidth),
                           int(NewDownloadTaskWindow::kMinimumHeight));
  window()->setMaximumSize(int(NewDownloadDialogView::kWidth),
                           int(NewDownloadTaskWindow::kMaximumHeight));
  // The dialog starts collapsed, at its minimum size.
  QRectF frame = ui::windowFrame(window());
  frame.setHeight(NewDownloadTaskWindow::kMinimumHeight);
  ui::setWindowFrame(window(), frame);
}

void NewDownloadTaskWindowController::ChangeWndFrame(bool expand) {
  if (!window()) {
    return;
  }
  QRectF frame = ui::windowFrame(window());
  const double from =
      expand ? NewDownloadTaskWindow::kMinimumHeight : NewDownloadTaskWindow::kMaximumHeight;
  if (frame.height() != from) {
    return;
  }
  frame.translate(0, expand ? -kGrowth : kGrowth);
  frame.setHeight(expand ? NewDownloadTaskWindow::kMaximumHeight
                         : NewDownloadTaskWindow::kMinimumHeight);
  ui::setWindowFrame(window(), frame);
}

}  // namespace trellis
