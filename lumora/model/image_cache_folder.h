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

  // Writes the bytes to a new file; none when the folder or the file cannot be written.
  std::shared_ptr<const StoredImage> store(const QByteArray& bytes,
                                           const InspectedImage& inspected);

 private:
  QTemporaryDir folder_;
  std::atomic<int> next_file_{0};
};

}  // namespace lumora
