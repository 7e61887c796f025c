#include "lumora/model/picture_fetch.h"

#include <future>
#include <memory>

#include "lumora/model/image_inspector.h"
#include "platform/base/log.h"
#include "platform/base/reusable_threads.h"
#include "platform/net/http_fetch.h"

namespace lumora {
namespace {

// Far above any chat picture; a body past it is dropped rather than held in memory.
constexpr size_t kMaxPictureBytes = 128u << 20;

// The file of `bytes` in `folder`, written on a reusable thread. The caller waits for it before
// `folder` can go.
std::future<QString> writeAside(ImageCacheFolder& folder, const QByteArray& bytes) {
  auto promise = std::make_shared<std::promise<QString>>();
  std::future<QString> written = promise->get_future();
  platform::ReusableThreads::instance().run(
      "zelk_keep_image", [&folder, bytes, promise] { promise->set_value(folder.write(bytes)); });
  return written;
}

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
  // Once the body has passed the checks it is written to the folder on a thread of its own while
  // it decodes: the decoded picture then waits for no file.
  std::future<QString> written;
  const auto inspected =
      inspectImage(bytes, kThumbnailBox, prepare_box, [&](const InspectedImage& passed) {
        written = writeAside(folder, bytes);
        if (checked) {
          checked(passed);
        }
      });
  const QString path = written.valid() ? written.get() : QString();
  if (!inspected) {
    ImageCacheFolder::discard(path);
    return result;
  }
  result.stored = path.isEmpty() ? nullptr : ImageCacheFolder::keep(path, *inspected);
  if (result.stored) {
    result.thumbnail = inspected->thumbnail;
    result.prepared = inspected->prepared;
  }
  return result;
}

}  // namespace lumora
