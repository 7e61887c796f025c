/*
 * Turns the host's JSON into picture records, then fetches the pictures one after another on a
 * serial queue and publishes each result on the main thread. Parsing finishes before the loading
 * job is queued, so the number of records is fixed by the time two threads use them. The loader
 * marks what it has asked for in requested_, while the main thread fills the records and then sets
 * the atomic is_load_. Observers hear of each step through the notification centre.
 */
#include "lumora/model/images_model.h"

#include <QUrl>

#include "lumora/host/lumora_controller.h"
#include "lumora/host/notification_center.h"
#include "lumora/lumora.h"
#include "platform/base/log.h"
#include "platform/base/main_thread.h"
#include "platform/base/serial_queue.h"

namespace lumora {
namespace {

constexpr const char* kParseFailed = "Rivuzavuze image viewer parse json failed!\n %s";

// path() leaves out the query, so "/a/pic.jpg?w=200" gives "pic.jpg"; a path that ends in a slash
// gives an empty name.
std::string lastPathComponent(const std::string& url) {
  const QString path = QUrl(QString::fromStdString(url)).path();
  return path.section('/', -1).toStdString();
}

}  // namespace

std::shared_ptr<ImagesModel> ImagesModel::initWithJson(const std::string& json,
                                                       const QSize& first_picture_box) {
  std::shared_ptr<ImagesModel> model(new ImagesModel(json));
  if (!model->parserJson()) {
    return nullptr;
  }
  // Must be set before the job is queued, because the loader reads it without a lock.
  model->first_picture_box_ = first_picture_box;
  model->AnsyloadImages();
  return model;
}

ImagesModel::ImagesModel(std::string json) : raw_data_(std::move(json)) {}

bool ImagesModel::isLoaded(size_t index) const {
  return index < images_.size() && is_load_[index].load();
}

bool ImagesModel::parserJson() {
  PLATFORM_LOG_HERE("start");
  const auto root = platform::parseJson(raw_data_);
  if (!root || !root->is_object()) {
    platform::logf(kParseFailed, root ? "top level is not an object" : "not JSON");
    return false;
  }
  int64_t c_index = 0;
  if (platform::JsonReader(*root).readInt64("c_index", c_index) && c_index >= 0) {
    selected_index_ = static_cast<size_t>(c_index);
  }
  const auto pics = root->find("pics");
  if (pics != root->end() && pics->is_array()) {
    // An empty array also fails here, since no index is below 0; only a missing or non-array
    // "pics" gives an empty viewer.
    if (selected_index_ >= pics->size()) {
      return false;
    }
    for (size_t position = 0; position < pics->size(); ++position) {
      PLATFORM_LOG_HERE("start index = %lu start", static_cast<unsigned long>(images_.size()));
      if (auto record = ImageRecord::fromPicEntry((*pics)[position])) {
        PLATFORM_LOG_HERE("start index = %lu", static_cast<unsigned long>(images_.size()));
        // For an object, a number and an object, the two records get positions 0 and 2;
        // getOriginInfoForIndex needs this to find the right element.
        record->pics_position = position;
        images_.push_back(std::move(*record));
      }
      PLATFORM_LOG_HERE("start index = %lu end", static_cast<unsigned long>(images_.size()));
    }
  } else {
    // No list at all: an empty viewer; the first picture is then no picture.
    selected_index_ = 0;
  }
  // Sized once the list is complete, with every flag false; atomics cannot be moved, so this array
  // cannot grow later.
  is_load_ = std::make_unique<std::atomic<bool>[]>(images_.size());
  requested_.assign(images_.size(), false);
  return true;
}

void ImagesModel::AnsyloadImages() {
  // The job holds a strong reference, which keeps the model alive while it loads.
  platform::SerialQueue::runOnce("zelk_download_msg_images",
                                 [self = shared_from_this()] { self->loadImages(); });
}

void ImagesModel::loadImages() {
  loadImageAtIndex(selected_index_);
  if (images_.empty()) {
    return;
  }
  platform::logf("[Lumora]loadImages precedence_index_ is %lu",
                 static_cast<unsigned long>(precedence_index_.load()));
  // i advances only on passes with no urgent picture. If precedence_index_ becomes 4 while i is 1,
  // picture 4 is fetched next, then the walk resumes at 1 and later passes over 4 as already
  // requested.
  size_t i = 0;
  while (true) {
    if (!isLoadPrecedenceImage()) {
      // The index is read again and may have changed since the check; loadImageAtIndex repeats the
      // range and request tests, so a stale choice does no harm.
      loadImageAtIndex(precedence_index_);
    } else {
      loadImageAtIndex(i);
      ++i;
    }
    if (i >= images_.size()) {
      return;
    }
    platform::logf("[Lumora]loadImages precedence_index_ is %lu",
                   static_cast<unsigned long>(precedence_index_.load()));
  }
}

// True means that nothing urgent is waiting and the loader can go on in list order.
bool ImagesModel::isLoadPrecedenceImage() const {
  // Read once, so that the value checked against the range is the one used as index even if it
  // changes meanwhile.
  const size_t precedence = precedence_index_;
  if (precedence >= images_.size()) {
    platform::logf("[Lumora]loadImages precedence_index_ is %lu, images.count is %lu",
                   static_cast<unsigned long>(precedence),
                   static_cast<unsigned long>(images_.size()));
    return true;
  }
  // requested_ covers the time between a fetch and its finishLoad on the main thread; with
  // is_load_ alone the loop would fetch the same picture again.
  if (is_load_[precedence] || requested_[precedence]) {
    platform::logf("[Lumora]loadImages precedence_index_ is %lu, it has load image",
                   static_cast<unsigned long>(precedence));
    return true;
  }
  return false;
}

void ImagesModel::loadImageAtIndex(size_t index) {
  if (index >= images_.size() || is_load_[index] || requested_[index]) {
    return;
  }
  // Set before the fetch and not cleared on failure, so a failed picture is not tried again by
  // this loop.
  requested_[index] = true;
  const std::string cookie = LumoraController::getInstance().cookie();
  const bool first = index == selected_index_;
  // Copies only the size, because the main-thread task may run after `checked` is gone.
  const auto announce = [self = shared_from_this(), index](const InspectedImage& checked) {
    platform::postToMain(
        [self, index, size = checked.display_size] { self->announceFirstSize(index, size); });
  };
  PictureFetch fetched = fetchPicture(
      images_[index].o_url, cookie, cache_folder_, first ? first_picture_box_ : QSize(),
      first ? std::function<void(const InspectedImage&)>(announce) : nullptr);
  // The picture goes to the window first; its thumbnail, when made from it, comes after.
  const QImage shown = fetched.thumbnail.isNull() ? fetched.prepared : QImage();
  // Posted before the thumbnail task: finishLoad assigns the thumbnail too, a null one in that
  // case, and would wipe the scaled one if it ran second.
  platform::postToMain([self = shared_from_this(), index, fetched = std::move(fetched)]() mutable {
    self->finishLoad(index, std::move(fetched));
  });
  if (!shown.isNull()) {
    // The capture is evaluated here, so the scaling is done on the loader's thread and not on the
    // main thread.
    platform::postToMain([self = shared_from_this(), index,
                          thumbnail = scaledThumbnail(shown, kThumbnailBox)]() mutable {
      self->finishThumbnail(index, std::move(thumbnail));
    });
  }
}

void ImagesModel::announceFirstSize(size_t index, const QSize& size) {
  NotificationCenter::defaultCenter().post(kModelFirstImageSized, this,
                                           {{"index", static_cast<uint64_t>(index)},
                                            {"width", size.width()},
                                            {"height", size.height()}});
}

void ImagesModel::finishLoad(size_t index, PictureFetch fetched) {
  // The index was range-checked in loadImageAtIndex, and the list does not change size after
  // parsing.
  ImageRecord& record = images_[index];
  if (fetched.stored) {
    record.image = ImageContent::kFetched;
    record.stored = std::move(fetched.stored);
    record.thumbnail = std::move(fetched.thumbnail);
    record.prepared = std::move(fetched.prepared);
    record.name = lastPathComponent(record.o_url);
    record.original = true;
    record.exist = true;
  } else {
    record.image = ImageContent::kPlaceholder;
  }
  // Set for a placeholder as well, and only after the record is filled, so an observer that calls
  // isLoaded gets true and finds the final content.
  is_load_[index] = true;
  NotificationCenter::defaultCenter().post(LUMORA_MODEL_IMAGE_LOADED, this,
                                           {{"index", static_cast<uint64_t>(index)}});
}

void ImagesModel::finishThumbnail(size_t index, QImage thumbnail) {
  images_[index].thumbnail = std::move(thumbnail);
  NotificationCenter::defaultCenter().post(kModelThumbnailLoaded, this,
                                           {{"index", static_cast<uint64_t>(index)}});
}

std::string ImagesModel::getOriginInfoForIndex(size_t index, const QSizeF& size) const {
  if (index >= images_.size()) {
    return {};
  }
  // The record's own element: after one that is no object, the host's positions run ahead.
  const size_t position = images_[index].pics_position;
  // Parsed again with the host's member order, so that every member comes back as it was sent.
  if (!platform::parseJson(raw_data_)) {
    platform::logf(kParseFailed, "not JSON");
    return {};
  }
  // Without exceptions a failed parse gives a discarded value, which the object test below turns
  // away.
  auto root = nlohmann::ordered_json::parse(raw_data_, nullptr, false);
  if (!root.is_object()) {
    return {};
  }
  const auto pics = root.find("pics");
  if (pics == root.end() || !pics->is_array() || position >= pics->size() ||
      !(*pics)[position].is_object()) {
    return {};
  }
  nlohmann::ordered_json entry = (*pics)[position];
  // Fractions are cut off, so 1410.7 becomes 1410. An existing member keeps its place in the
  // order; a new one goes to the end.
  entry["width"] = static_cast<int64_t>(size.width());
  entry["height"] = static_cast<int64_t>(size.height());
  return entry.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace lumora
