#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>

namespace resources {

// Encodes frames as an endlessly looping GIF (Qt reads GIF but cannot write it). Colours are
// mapped to a fixed 6x6x6 cube plus greys; pixels under half opacity become transparent.
// Frames must share the first frame's size; `delay_ms` is rounded to hundredths of a second.
QByteArray encodeGif(const QList<QImage>& frames, int delay_ms);

}  // namespace resources
