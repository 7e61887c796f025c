/*
 * Builds a close button with its three state images; it attaches no action, so the caller must
 * connect the click.
 */
#include "trellis/dialogs/close_dialog_button.h"

#include "trellis/ui/widgets/image_button.h"

namespace trellis {

ImageButton* makeCloseDialogButton(const QRectF& frame, ui::View* parent) {
  auto* button = new ImageButton(frame, parent);
  button->setNormalImageName("close_dialog.png");
  button->setHoverImageName("close_dialog_hover.png");
  button->setPressImageName("close_dialog_pressed.png");
  button->setBordered(false);
  return button;
}

}  // namespace trellis
