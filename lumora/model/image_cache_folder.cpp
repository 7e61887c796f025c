#include "lumora/model/image_cache_folder.h"

#include <QDir>
#include <QFile>

#include <filesystem>
#include <mutex>
#include <set>
#include <string>

#include "platform/base/log.h"

namespace lumora {
namespace {

// The folders in use. The viewer of the last request lives as long as the process, so its model
// never removes its folder: whatever is still here when the library is unloaded or the process
// ends is removed then.
class LiveFolders {
 public:
  ~LiveFolders() {
    for (const std::string& path : paths_) {
      std::error_code ignored;
      std::filesystem::remove_all(path, ignored);
    }
  }
  void add(const std::string& path) {
    std::lock_guard lock(mutex_);
    paths_.insert(path);
  }
  void remove(const std::string& path) {
    std::lock_guard lock(mutex_);
    paths_.erase(path);
  }

 private:
  std::mutex mutex_;
  std::set<std::string> paths_;
};

LiveFolders& liveFolders() {
  static LiveFolders folders;
  return folders;
}

}  // namespace

ImageCacheFolder::ImageCacheFolder() : folder_(QDir::tempPath() + "/lumora-XXXXXX") {
  if (!folder_.isValid()) {
    platform::logf("[Lumora]cannot create the image folder: %s",
                   folder_.errorString().toUtf8().constData());
    return;
  }
  liveFolders().add(folder_.path().toStdString());
}

ImageCacheFolder::~ImageCacheFolder() {
  if (folder_.isValid()) {
    liveFolders().remove(folder_.path().toStdString());
  }
}

QString ImageCacheFolder::write(const QByteArray& bytes) {
  if (!folder_.isValid()) {
    return {};
  }
  const QString path = folder_.filePath(QString::number(next_file_++));
  // A cache of the folder's own, removed with the model: no need to wait for the disk.
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) || file.write(bytes) != bytes.size() ||
      !file.flush()) {
    platform::logf("[Lumora]cannot keep a fetched image: %s",
                   file.errorString().toUtf8().constData());
    return {};
  }
  return path;
}

std::shared_ptr<const StoredImage> ImageCacheFolder::keep(const QString& path,
                                                          const InspectedImage& inspected) {
  auto stored = std::make_shared<StoredImage>();
  stored->path = path;
  stored->format = inspected.format;
  stored->pixel_size = inspected.pixel_size;
  stored->display_size = inspected.display_size;
  // A picture over the cap is shown as one redrawn frame.
  stored->animated = inspected.animated && stored->display_size == inspected.pixel_size;
  return stored;
}

void ImageCacheFolder::discard(const QString& path) {
  if (!path.isEmpty()) {
    QFile::remove(path);
  }
}

}  // namespace lumora
