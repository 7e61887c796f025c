/*
 * Makes the window on the first initWindow() and keeps it on later calls, applying location 0 each
 * time; resultWnd() returns it under its own type.
 */
#include "trellis/dialogs/offline/note_result_wnd_controller.h"

#include "trellis/dialogs/offline/note_result_view.h"
#include "trellis/dialogs/offline/note_result_wnd.h"

namespace trellis {

NoteResultWnd* NoteResultWndController::resultWnd() const {
  return static_cast<NoteResultWnd*>(window());
}

void NoteResultWndController::initWindow() {
  if (!window()) {
    setWindow(BaseWindow::create<NoteResultWnd>(
        QRectF(0, 0, NoteResultView::kWidth, NoteResultView::kHeight)));
  }
  setLocation(0);
}

}  // namespace trellis
