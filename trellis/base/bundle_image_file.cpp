#include "trellis/base/bundle_image_file.h"

#include <QHash>
#include <QImageReader>

#include <mutex>

namespace trellis {
namespace {

// Left to guess the format, Qt first loads every image-format plugin of the system and asks
// each whether it reads the file: ten libraries brought into the host's process, milliseconds of
// the first window's showing.
QImage readImageFile(const QString& path) {
  if (!path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive)) {
    return QImage(path);
  }
  QImageReader reader(path, "png");
  reader.setAutoDetectImageFormat(false);
  return reader.read();
}

}  // namespace

QImage decodeBundleImageFile(const QString& path) {
  static constexpr qsizetype kMaxCachedImages = 256;
  static std::mutex mutex;
  static auto* decoded = new QHash<QString, QImage>;  // images must not outlive the application
  {
    std::lock_guard lock(mutex);
    if (auto found = decoded->constFind(path); found != decoded->constEnd()) {
      return *found;
    }
  }
  // Decoded unlocked: two threads asking for one new file at once both read it, and one keeps it.
  QImage image = readImageFile(path);
  if (!image.isNull()) {
    std::lock_guard lock(mutex);
    if (decoded->size() >= kMaxCachedImages) {
      decoded->clear();
    }
    decoded->insert(path, image);
  }
  return image;
}

}  // namespace trellis
