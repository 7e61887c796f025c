#pragma once

class QWidget;

namespace ui {

// Gives the borderless, translucent top-level `window` rounded corners of `radius` that show
// the desktop behind them, and with `edge` the shadow the design wants. With a compositing
// manager the window's transparent pixels show the desktop, and the window paints a soft shadow
// into a transparent margin of its own around its frame (windowMargin) that takes no input.
// Without one transparent pixels would show black: the window is then cut to its outline (the
// window system's shape) and a thin edge stands for the shadow, keeping a white window apart
// from a white desktop. Follows the window's size and the compositing manager coming and going.
void setWindowOutline(QWidget* window, double radius, bool edge);

}  // namespace ui
