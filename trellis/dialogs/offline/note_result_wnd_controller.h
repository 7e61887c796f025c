#pragma once

#include "trellis/ui/base_wnd_controller.h"

namespace trellis {

class NoteResultWnd;

// Keeps the note result window, centred.
class NoteResultWndController : public BaseWndController {
  Q_OBJECT

 public:
  NoteResultWnd* resultWnd() const;

 protected:
  // BaseWndController:
  void initWindow() override;
};

}  // namespace trellis
