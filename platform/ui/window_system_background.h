#pragma once

#include <QColor>

class QWidget;

namespace ui {

// Has the window system fill the native window of `window` with `colour` wherever the toolkit
// has not painted yet (on X11 the window's background pixel; toolkits leave it unset, so a
// window mapped before its first paint shows what lay beneath it). Creates the native window
// when there is none. Nothing on other window systems or visuals that are not true colour.
void setWindowSystemBackground(QWidget* window, const QColor& colour);

}  // namespace ui
