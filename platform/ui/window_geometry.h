#pragma once

#include <QPointF>
#include <QRectF>

class QWidget;

namespace ui {

// Frames of top-level windows and points inside them in the system's convention: screen frames
// in bottom-left global coordinates, window points from the window's lower-left corner, y up.
// A window may keep a transparent margin around its content for a shadow of its own; frames and
// window points are those of the content and leave the margin out.

// The margin, in Qt's pixels on every side (0: none), kept in this dynamic property.
inline constexpr char kWindowMarginProperty[] = "ui_window_margin";
int windowMargin(const QWidget* window);
// Gives `window` a margin and keeps its frame where it was.
void setWindowMargin(QWidget* window, int margin);

// The window's content frame on the screen.
QRectF windowFrame(const QWidget* window);
void setWindowFrame(QWidget* window, const QRectF& frame);
// Moves the window's lower-left corner to `origin`; the size is unchanged.
void setWindowFrameOrigin(QWidget* window, const QPointF& origin);

// The origin that centres `window` on its screen the platform's way: horizontally centred in the
// screen's available area, a little above its vertical centre (two thirds of the free height
// below the window, one third above).
QPointF centredWindowOrigin(const QWidget* window);

// A Qt global point in the bottom-left coordinates of `window` (the top-level widget).
QPointF locationInWindow(const QWidget* window, const QPointF& qt_global);
// A window point (bottom-left) as a bottom-left screen point.
QPointF windowToScreen(const QWidget* window, const QPointF& window_point);

}  // namespace ui
