#pragma once

#include <QSizeF>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "lumora/model/image_cache_folder.h"
#include "lumora/model/image_record.h"
#include "lumora/model/picture_fetch.h"

namespace lumora {

// In-process notifications of the model besides LUMORA_MODEL_IMAGE_LOADED, with the "index":
// the first picture's size is known (its "width" and "height" in points, before it is decoded),
// and a record's thumbnail has come after its picture.
inline constexpr char kModelFirstImageSized[] = "LumoraModelFirstImageSized";
inline constexpr char kModelThumbnailLoaded[] = "LumoraModelThumbnailLoaded";

// The host's image list as records, and the background loop that fetches each picture once, the
// one the user looks at first. Records are written on the main thread; the loop reads the
// precedence index and the "is_load" flags from its queue, so those are atomic.
class ImagesModel : public std::enable_shared_from_this<ImagesModel> {
 public:
  // The model with its loop started, or null when the list is rejected. The picture shown first
  // is decoded on the loader to fit `first_picture_box` (pixels) when that is valid: the window
  // shows it without decoding it again.
  static std::shared_ptr<ImagesModel> initWithJson(const std::string& json,
                                                   const QSize& first_picture_box = QSize());
  ImagesModel(const ImagesModel&) = delete;
  ImagesModel& operator=(const ImagesModel&) = delete;

  const std::string& raw_data() const { return raw_data_; }
  size_t selected_index() const { return selected_index_; }
  size_t precedence_index() const { return precedence_index_; }
  void setPrecedence_index(size_t index) { precedence_index_ = index; }
  std::vector<ImageRecord>& images() { return images_; }
  const std::vector<ImageRecord>& images() const { return images_; }
  // The record's "is_load": its fetch has ended, successfully or not.
  bool isLoaded(size_t index) const;
  ImageCacheFolder& cacheFolder() { return cache_folder_; }

  // The host's "pics" element of the record at `index` with "width" and "height" of `size`, as
  // compact JSON; "" on any failure. Main thread.
  std::string getOriginInfoForIndex(size_t index, const QSizeF& size) const;

 private:
  explicit ImagesModel(std::string json);

  bool parserJson();
  void AnsyloadImages();
  // The loop and its steps, on the model's queue.
  void loadImages();
  bool isLoadPrecedenceImage() const;
  void loadImageAtIndex(size_t index);
  // The ends of one fetch, on the main thread.
  void announceFirstSize(size_t index, const QSize& size);
  void finishLoad(size_t index, PictureFetch fetched);
  void finishThumbnail(size_t index, QImage thumbnail);

  std::string raw_data_;
  size_t selected_index_ = 0;
  std::atomic<size_t> precedence_index_{0};
  std::vector<ImageRecord> images_;
  std::unique_ptr<std::atomic<bool>[]> is_load_;
  // Indexes the loop has requested (its own side): each picture is fetched once per loop, even
  // before the main thread has marked it loaded. Loader queue only.
  std::vector<bool> requested_;
  QSize first_picture_box_;
  ImageCacheFolder cache_folder_;
};

}  // namespace lumora
