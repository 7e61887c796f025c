#pragma once

namespace ui {
class View;
}

namespace trellis {

class ImageButton;

// The close cross in the top-right corner of the cloud collection tips; it closes the tip's
// window.
ImageButton* addTipCloseButton(ui::View* view);

}  // namespace trellis
