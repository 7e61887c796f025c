#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>

namespace ui {

// Global screen coordinates in the system's convention: points, origin at the lower left of the
// primary screen, y up. Qt's global coordinates have the origin at the top left, y down; the
// primary screen's height converts between them.

double primaryScreenHeight();

QPointF toQtGlobal(const QPointF& bottom_left_point);
QPointF fromQtGlobal(const QPointF& qt_point);
// Rectangles: `bottom_left_rect` has its origin at its lower-left corner.
QRectF toQtGlobal(const QRectF& bottom_left_rect);
QRectF fromQtGlobal(const QRectF& qt_rect);

// A position in the window system's own pixels (top-left origin, as X11 reports pointer events)
// in Qt's global coordinates: on a scaled screen (device pixel ratio 2 on a high-density
// display) Qt's coordinates are the pixels divided by the ratio, about the screen's origin.
QPointF fromNativePixels(const QPointF& native_point);

// Frames of the screens in bottom-left global coordinates, in the system's screen order.
QList<QRectF> screenFrames();
QRectF mainScreenFrame();

// The pointer position in bottom-left global coordinates.
QPointF pointerLocation();

// Point-in-frame rule of the screen lookups: left and bottom edges inside, right and top outside.
bool frameContains(const QRectF& frame, const QPointF& point);

}  // namespace ui
