#pragma once

class QRect;
class QWidget;

namespace ui {

// Lets only `area` of the native window of `window` (Qt pixels) take the pointer, so clicks on a
// margin the window paints its shadow into reach what lies below; an empty area takes that
// limit away again.
void setInputAreaX11(QWidget* window, const QRect& area);

}  // namespace ui
