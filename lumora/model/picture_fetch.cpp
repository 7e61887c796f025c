#include "lumora/model/picture_fetch.h"

#include "lumora/model/image_inspector.h"
#include "platform/base/log.h"
#include "platform/net/http_fetch.h"

namespace lumora {
namespace {

// Far above any chat picture; a body past it is dropped rather than held in memory.
constexpr size_t kMaxPictureBytes = 128u << 20;

}  // namespace

PictureFetch fetchPicture(const std::string& url,
                          const std::string& cookie,
                          ImageCacheFolder& folder,
                          const QSize& prepare_box,
                          const std::function<void(const InspectedImage&)>& checked) {
  PictureFetch result;
  platform::net::FetchRequest request;
  request.url = url;
  request.headers["Cookie"] = cookie;
  request.max_body_bytes = kMaxPictureBytes;
  const platform::net::FetchResult answer = platform::net::fetch(request);
  if (!answer.arrived() || answer.body.empty()) {
    platform::logf("[Lumora]image request failed: %s", answer.transport_error.c_str());
    result.request_failed = true;
    return result;
  }
  const QByteArray bytes = QByteArray::fromStdString(answer.body);
  const auto inspected = inspectImage(bytes, kThumbnailBox, prepare_box, checked);
  if (!inspected) {
    return result;
  }
  result.stored = folder.store(bytes, *inspected);
  if (result.stored) {
    result.thumbnail = inspected->thumbnail;
    result.prepared = inspected->prepared;
  }
  return result;
}

}  // namespace lumora
