#pragma once

#include "trellis/ui/base_wnd_controller.h"

namespace trellis {

class NewDownloadTaskWindow;

// Keeps the address dialog (window type 5), centred; one for the process.
class NewDownloadTaskWindowController : public BaseWndController {
  Q_OBJECT

 public:
  static NewDownloadTaskWindowController& getInstance();

  NewDownloadTaskWindow* taskWindow() const;

  // Grows the collapsed window to its full height, or shrinks the full one, keeping its top
  // edge where it is; a window already at that height stays as it is.
  void ChangeWndFrame(bool expand);

 protected:
  // BaseWndController:
  void initWindow() override;
  void initWindowFrame() override;
};

}  // namespace trellis
