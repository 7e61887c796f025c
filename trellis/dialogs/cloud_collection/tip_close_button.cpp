#include "trellis/dialogs/cloud_collection/tip_close_button.h"

#include "trellis/ui/widgets/image_button.h"

namespace trellis {

ImageButton* addTipCloseButton(QWidget* view) {
  auto* button = new ImageButton(QRectF(view->width() - 20, view->height() - 20, 15, 15), view);
  button->setNormalImageName("close_dialog.png");
  button->setHoverImageName("close_dialog_hover.png");
  button->setPressImageName("close_dialog_pressed.png");
  button->setBordered(false);
  QObject::connect(button, &PushButton::clicked, view, [view] { view->window()->close(); });
  return button;
}

}  // namespace trellis
