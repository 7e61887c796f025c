#pragma once

class QWidget;

namespace ui {

// Gives the borderless, translucent top-level `window` rounded corners of `radius` that show
// the desktop behind them, and with `edge` a thin line along its outline where the design
// wants a shadow. With a compositing manager the window's transparent pixels do that; without
// one they would show black, so the window is then cut to its outline (the window system's
// shape), and the edge keeps a white window apart from a white desktop. Follows the window's
// size and the compositing manager coming and going.
void setWindowOutline(QWidget* window, double radius, bool edge);

}  // namespace ui
