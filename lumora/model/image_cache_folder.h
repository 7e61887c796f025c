#pragma once

#include <QByteArray>
#include <QTemporaryDir>

#include <atomic>
#include <memory>

#include "lumora/model/image_inspector.h"
#include "lumora/model/stored_image.h"

namespace lumora {

// A private temporary folder (owner-only) that holds the fetched pictures of one model as they
// came from the network; removed with the model, or when the process ends. Any thread.
class ImageCacheFolder {
 public:
  ImageCacheFolder();
  ~ImageCacheFolder();
  ImageCacheFolder(const ImageCacheFolder&) = delete;
  ImageCacheFolder& operator=(const ImageCacheFolder&) = delete;

  // A picture is kept in two steps, so that its file can be written while it is decoded: the
  // new file of `bytes` ("" when the folder or the file cannot be written), then the picture
  // `inspected` found in it.
  QString write(const QByteArray& bytes);
  static std::shared_ptr<const StoredImage> keep(const QString& path,
                                                 const InspectedImage& inspected);
  // Removes a file of write() that holds no picture after all.
  static void discard(const QString& path);

 private:
  QTemporaryDir folder_;
  std::atomic<int> next_file_{0};
};

}  // namespace lumora
