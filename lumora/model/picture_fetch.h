#pragma once

#include <QImage>

#include <functional>
#include <memory>
#include <string>

#include "lumora/model/image_cache_folder.h"
#include "lumora/model/stored_image.h"

namespace lumora {

// One fetched picture: kept in the cache folder with its thumbnail, or nothing when the request
// failed or the body is no picture the viewer can show.
struct PictureFetch {
  std::shared_ptr<const StoredImage> stored;
  QImage thumbnail;             // none when `prepared` is there: it is made from that
  QImage prepared;              // decoded at the size shown, when asked for
  bool request_failed = false;  // no answer at all (as opposed to an answer that is no picture)
};

// Size of the strip's thumbnails, in pixels (twice the item's points for dense screens).
inline constexpr QSize kThumbnailBox(144, 144);

// GET `url` with the cookie, waited for on the calling queue; then the checks of inspectImage,
// decoding the picture to fit `prepare_box` instead of the thumbnail when that is valid.
// `checked` hears of the picture's size once it has passed the checks, before the decoding.
PictureFetch fetchPicture(const std::string& url,
                          const std::string& cookie,
                          ImageCacheFolder& folder,
                          const QSize& prepare_box = QSize(),
                          const std::function<void(const InspectedImage&)>& checked = {});

}  // namespace lumora
