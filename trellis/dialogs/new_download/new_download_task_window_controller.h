#pragma once

#include "trellis/dialogs/new_download/new_download_task_view.h"
#include "trellis/ui/dialog_controller.h"

class QVariantAnimation;

namespace trellis {

// Keeps the address dialog (window type 5), centred; one for the process.
class NewDownloadTaskWindowController : public DialogController<NewDownloadTaskView> {
 public:
  static NewDownloadTaskWindowController& getInstance();

  // Grows the collapsed window to its full height, or shrinks the full one, keeping its top
  // edge where it is; a window already at that height stays as it is. The change is animated.
  void ChangeWndFrame(bool expand);
  bool isResizing() const;

 protected:
  NewDownloadTaskWindowController();

  // BaseWndController:
  void initWindowFrame() override;

 private:
  void setHeightKeepingTop(double height);

  QVariantAnimation* resize_;  // a child
};

}  // namespace trellis
