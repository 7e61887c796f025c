/*
 * Holds decoded pictures in a list and counts their bytes. Both image() and adopt() put a new
 * picture at the front, then call trim(), which drops from the back.
 */
#include "lumora/model/decoded_image_cache.h"

#include "lumora/model/image_inspector.h"

namespace lumora {

DecodedImageCache::DecodedImageCache(qint64 budget_bytes) : budget_bytes_(budget_bytes) {}

QImage DecodedImageCache::image(const std::shared_ptr<const StoredImage>& stored,
                                const QSize& box) {
  if (!stored) {
    return {};
  }
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    // A hit needs the same StoredImage object and the same box.
    if (it->stored == stored && it->box == box) {
      entries_.splice(entries_.begin(), entries_, it);
      return entries_.front().image;
    }
  }
  QImage decoded = decodeImageFile(stored->path, box);
  // Failures are not stored, so the next request decodes again.
  if (decoded.isNull()) {
    return {};
  }
  entries_.push_front(Entry{stored, box, decoded});
  used_bytes_ += decoded.sizeInBytes();
  trim();
  return decoded;
}

void DecodedImageCache::adopt(const std::shared_ptr<const StoredImage>& stored,
                              const QSize& box,
                              QImage image) {
  if (!stored || image.isNull()) {
    return;
  }
  used_bytes_ += image.sizeInBytes();
  entries_.push_front(Entry{stored, box, std::move(image)});
  trim();
}

void DecodedImageCache::trim() {
  // With a budget of 240000, a third picture of 120000 bytes makes 360000 and drops the oldest.
  while (used_bytes_ > budget_bytes_ && entries_.size() > 1) {
    used_bytes_ -= entries_.back().image.sizeInBytes();
    entries_.pop_back();
  }
}

}  // namespace lumora
