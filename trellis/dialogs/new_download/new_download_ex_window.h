#pragma once

#include "trellis/dialogs/new_download/new_download_ex_view.h"
#include "trellis/ui/dialog_window.h"

namespace trellis {

// The window of the dialog for a known download. The host waits for the user's decision on its
// download, so a close by the window manager (Alt+F4) answers as the close button does.
class NewDownloadExWindow : public DialogWindow<NewDownloadExView> {
  Q_OBJECT

 protected:
  using DialogWindow::DialogWindow;

  // QWidget:
  void closeEvent(QCloseEvent* event) override;
};

}  // namespace trellis
