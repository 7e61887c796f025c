#pragma once

class QWidget;

namespace trellis {

class ImageButton;

// The close cross in the top-right corner of the cloud collection tips; it closes the tip's
// window.
ImageButton* addTipCloseButton(QWidget* view);

}  // namespace trellis
