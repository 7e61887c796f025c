#pragma once

#include <QRectF>

namespace ui {
class View;
}

namespace trellis {

class ImageButton;

// The grey cross of the browser dialogs ("close_dialog.png" and its hover and pressed images),
// borderless, at `frame` in `parent`.
ImageButton* makeCloseDialogButton(const QRectF& frame, ui::View* parent);

}  // namespace trellis
