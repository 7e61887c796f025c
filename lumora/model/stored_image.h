#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

namespace lumora {

// A fetched picture kept encoded in the model's cache folder: the viewer decodes it again, at the
// size it is shown, whenever it needs pixels, so memory does not grow with the list.
struct StoredImage {
  QString path;           // file in the cache folder
  QByteArray format;      // as the image reader names it: "jpeg", "png", "gif", "webp"...
  QSize pixel_size;       // the picture's own size
  QSize display_size;     // pixel_size within the 4000-point cap
  bool animated = false;  // more than one frame, shown as a movie
  qint64 byte_count = 0;  // encoded size
};

}  // namespace lumora
