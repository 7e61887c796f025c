#pragma once

#include <QImage>
#include <QSize>

#include <list>
#include <memory>

#include "lumora/model/stored_image.h"

namespace lumora {

// The few decoded pictures the window is showing or has just shown, least recently used first
// out once their pixels pass the byte budget. The picture asked for last is always kept, even
// alone over the budget. Main thread.
class DecodedImageCache {
 public:
  explicit DecodedImageCache(qint64 budget_bytes);

  // The picture decoded to fit `box`, from the cache or decoded now; null when it does not decode.
  QImage image(const std::shared_ptr<const StoredImage>& stored, const QSize& box);
  // Keeps a picture decoded elsewhere as the one for (stored, box).
  void adopt(const std::shared_ptr<const StoredImage>& stored, const QSize& box, QImage image);
  qint64 usedBytes() const { return used_bytes_; }
  size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    std::shared_ptr<const StoredImage> stored;
    QSize box;
    QImage image;
  };
  void trim();

  qint64 budget_bytes_;
  qint64 used_bytes_ = 0;
  std::list<Entry> entries_;  // most recent first
};

}  // namespace lumora
