/*
 * Prints Qt geometry values as coordinates and sizes; the overloads sit in the global namespace
 * because that is where argument lookup searches for Qt's types.
 */
#pragma once

#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSizeF>

#include <ostream>

// Readable test failures for Qt's geometry types (found by GoogleTest through argument lookup).

inline void PrintTo(const QPointF& p, std::ostream* os) {
  *os << "(" << p.x() << ", " << p.y() << ")";
}
inline void PrintTo(const QPoint& p, std::ostream* os) {
  *os << "(" << p.x() << ", " << p.y() << ")";
}
inline void PrintTo(const QSizeF& s, std::ostream* os) {
  *os << s.width() << " x " << s.height();
}
inline void PrintTo(const QRectF& r, std::ostream* os) {
  *os << "(" << r.x() << ", " << r.y() << ", " << r.width() << " x " << r.height() << ")";
}
// Shares the QRectF format: QRect(1, 2, 3, 4) prints as (1, 2, 3 x 4).
inline void PrintTo(const QRect& r, std::ostream* os) {
  PrintTo(QRectF(r), os);
}
