/*
 * Adds a 15-point close button whose right and top edges lie 5 points inside the view's, y
 * counting upward; a click closes the window that holds the view at that moment.
 */
#include "trellis/dialogs/cloud_collection/tip_close_button.h"

#include "platform/ui/view.h"
#include "trellis/dialogs/close_dialog_button.h"
#include "trellis/ui/widgets/image_button.h"

namespace trellis {

ImageButton* addTipCloseButton(ui::View* view) {
  ImageButton* button =
      makeCloseDialogButton(QRectF(view->width() - 20, view->height() - 20, 15, 15), view);
  QObject::connect(button, &PushButton::clicked, view, [view] { view->window()->close(); });
  return button;
}

}  // namespace trellis
