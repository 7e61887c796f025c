#pragma once

#include <QImage>
#include <QString>

namespace trellis {

// A resource bundle's image file decoded once: windows set their bundle images on every showing,
// and the bundle's files do not change while a library runs. Keyed by path, so that another
// bundle is read anew; PNG files by Qt's own PNG reader alone. Null (and not kept) when the file
// does not decode. Any thread.
QImage decodeBundleImageFile(const QString& path);

}  // namespace trellis
