#include "trellis/dialogs/new_download/new_download_ex_window.h"

#include <QCloseEvent>

namespace trellis {

void NewDownloadExWindow::closeEvent(QCloseEvent* event) {
  // Only the window manager's close arrives spontaneously; the library's own closes (after an
  // answer, or as the application ends) pass unchanged.
  if (event->spontaneous() && view() && !view()->answerHost(false)) {
    event->ignore();
    return;
  }
  DialogWindow::closeEvent(event);
}

}  // namespace trellis
