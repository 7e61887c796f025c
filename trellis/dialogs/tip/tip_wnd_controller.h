#pragma once

#include "trellis/ui/base_wnd_controller.h"

namespace trellis {

class TipWnd;

// Keeps the tip window (window type 13): centred whatever the request's position, corners of
// radius 10; one for the process.
class TipWndController : public BaseWndController {
  Q_OBJECT

 public:
  static TipWndController& getInstance();

  TipWnd* tipWnd() const;

 protected:
  // BaseWndController:
  void initWindow() override;
};

}  // namespace trellis
