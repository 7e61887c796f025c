#pragma once

#include "trellis/ui/base_wnd_controller.h"

class QVariantAnimation;

namespace trellis {

class NewDownloadTaskWindow;

// Keeps the address dialog (window type 5), centred; one for the process.
class NewDownloadTaskWindowController : public BaseWndController {
  Q_OBJECT

 public:
  NewDownloadTaskWindowController();

  static NewDownloadTaskWindowController& getInstance();

  NewDownloadTaskWindow* taskWindow() const;

  // Grows the collapsed window to its full height, or shrinks the full one, keeping its top
  // edge where it is; a window already at that height stays as it is. The change is animated.
  void ChangeWndFrame(bool expand);
  bool isResizing() const;

 protected:
  // BaseWndController:
  void initWindow() override;
  void initWindowFrame() override;

 private:
  void setHeightKeepingTop(double height);

  QVariantAnimation* resize_;  // a child
};

}  // namespace trellis
