#pragma once

#include <QImage>
#include <QSize>

#include <cstdint>
#include <memory>
#include <string>

#include "lumora/model/stored_image.h"
#include "platform/base/json_reader.h"

namespace lumora {

// What a record's "image" is: the loading animation until its fetch ends, then the fetched
// picture (its bytes in the model's store) or the "nonexist.png" placeholder.
enum class ImageContent { kLoading, kFetched, kPlaceholder };

// One picture of the host's "pics" list. "is_load" lives in the model, where the loader can read
// it from its own thread; everything here is written on the main thread only.
struct ImageRecord {
  ImageContent image = ImageContent::kLoading;
  std::shared_ptr<const StoredImage> stored;  // set with kFetched
  QImage thumbnail;                           // small rendering for the strip
  QImage prepared;  // the first picture decoded on the loader, until the window takes it
  std::string name;
  std::string o_url, l_url, m_url, s_url;
  int64_t angle = 0;
  std::string mid;
  int64_t type = 0;
  std::string sha;
  int64_t is_svg = 0;
  int64_t can_send = 0;
  bool original = false;
  bool exist = false;
  // Where its element stands in the host's "pics" array: elements that are no objects have no
  // record, so the two orders part after them.
  size_t pics_position = 0;

  // The record of one "pics" element; none for an element that is not an object.
  static std::optional<ImageRecord> fromPicEntry(const platform::Json& entry);
  // The URL member `key` converted: "//" gets "https:", "http://" becomes "https://"; empty
  // when missing, not a string or not a valid absolute address.
  static std::string getURLFromDict(const platform::Json& entry, std::string_view key);

  // Display size in points: the stored picture's pixel size (capped), else the placeholder's.
  QSize displaySize() const { return stored ? stored->display_size : QSize(); }
};

}  // namespace lumora
