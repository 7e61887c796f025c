#include "trellis/core/user_avatar_cache.h"

#include <QByteArray>
#include <QImage>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <utility>

#include "platform/base/files.h"
#include "platform/base/log.h"
#include "platform/base/main_thread.h"
#include "platform/net/host_in_domain.h"
#include "platform/net/http_fetch.h"
#include "trellis/base/text_utilities.h"

namespace trellis {
namespace {

constexpr int kDownloadAttempts = 6;
// Far above any user's picture; a server that sends more (or without end) is cut off instead of
// being held in memory until the time-out.
constexpr size_t kMaxAvatarBytes = 8u << 20;

// Only a body that decodes as a picture is worth keeping: an error page or a cut-off answer
// would otherwise stand in the cache for good.
bool isImage(const std::string& body) {
  QImage image;
  // The byte array borrows the body's memory instead of copying it, which is enough because it is
  // read only during this call.
  return image.loadFromData(
      QByteArray::fromRawData(body.data(), static_cast<qsizetype>(body.size())));
}

}  // namespace

UserAvatarCache::UserAvatarCache(platform::SerialQueue& lookup_queue,
                                 platform::Settings settings,
                                 CookieSource cookie)
    : lookup_queue_(lookup_queue), settings_(std::move(settings)), cookie_(std::move(cookie)) {}

UserAvatarCache::~UserAvatarCache() {
  // Must not be reached from a lookup or download task: that task is itself counted, so the wait
  // would never end.
  std::unique_lock lock(work_mutex_);
  work_done_.wait(lock, [this] { return work_in_flight_ == 0; });
}

void UserAvatarCache::beginWork() {
  std::lock_guard lock(work_mutex_);
  ++work_in_flight_;
}

void UserAvatarCache::endWork() {
  // Notifying under the lock keeps the condition variable alive during the call, since the waiting
  // destructor needs the mutex before it can go on.
  std::lock_guard lock(work_mutex_);
  if (--work_in_flight_ == 0) {
    work_done_.notify_all();
  }
}

std::string UserAvatarCache::getTempDir() {
  // An empty value names no folder, so it counts as unset.
  const char* dir = std::getenv("MAC_CHROMIUM_TMPDIR");
  return dir && *dir ? std::string(dir) : platform::temporaryDirectory();
}

std::string UserAvatarCache::getUserAvatarPath(const std::string& file_name) const {
  const std::string dir = getTempDir();
  return dir.back() == '/' ? dir + file_name : dir + "/" + file_name;
}

void UserAvatarCache::getUserAvatar(const std::string& address) {
  if (address.empty()) {
    return;
  }
  // Counted before posting: otherwise the destructor could see zero while the task still waits in
  // the queue.
  beginWork();
  lookup_queue_.post([this, address] {
    lookUp(address);
    endWork();
  });
}

std::string UserAvatarCache::cachePath(const std::string& address) const {
  // The hash covers the address exactly as requested, so two spellings of one address get two
  // files. The extension is fixed; the bytes are stored as received, whatever their picture
  // format.
  return getUserAvatarPath("avatar_" + md5(address) + ".png");
}

void UserAvatarCache::forgetUserAvatar(const std::string& address) const {
  removeFile(cachePath(address));
}

void UserAvatarCache::lookUp(const std::string& address) {
  const std::string path = cachePath(address);
  std::error_code error;
  // With the error code a failed check reads as "not there" instead of throwing, and the download
  // goes ahead.
  if (std::filesystem::exists(path, error)) {
    getUserAvatarFinished(address, path);
    return;
  }
  getUserAvatarFromNet(address, path);
}

void UserAvatarCache::getUserAvatarFromNet(const std::string& address, const std::string& path) {
  platform::logf("Dorv:[Controller]getUserAvatarFromNet url is %s", address.c_str());
  // The lookup still holds its own count here, so for a lone request the counter goes 1, 2, 1, 0
  // and cannot touch zero between the two stages.
  beginWork();
  platform::SerialQueue::runOnce("zelk_get_user_face", [this, address, path] {
    // Parsed once for all tries. An unparsable address fails each try before any network use, and
    // observers are told nothing.
    const auto url = platform::net::parseUrl(address);
    for (int attempt = 0; attempt < kDownloadAttempts; ++attempt) {
      if (getUserAvatarOnThread(address, url, path)) {
        getUserAvatarFinished(url->text, path);
        break;
      }
    }
    endWork();
  });
}

bool UserAvatarCache::getUserAvatarOnThread(const std::string& address,
                                            const std::optional<platform::net::Url>& url,
                                            const std::string& path) {
  if (!url) {
    platform::logf("!!!Dorv:网络异常, 获取头像失败，头像地址为%s", address.c_str());
    return false;
  }
  platform::net::FetchRequest request;
  request.url = url->text;
  request.timeout_seconds = settings_.number("kAvatarRequestTimeout");
  request.max_body_bytes = kMaxAvatarBytes;
  if (platform::net::hostIsWithinDomain(url->host, settings_.text("kMakerDomain"))) {
    if (std::string cookie = cookie_(); !cookie.empty()) {
      request.headers["Cookie"] = std::move(cookie);
    }
  }
  const auto result = platform::net::fetch(request);
  if (!result.arrived() || result.body.empty()) {
    platform::logf("!!!Dorv:网络异常, 获取头像失败，头像地址为%s", address.c_str());
    if (!result.arrived()) {
      platform::logf("[Controller]avatar request of %s failed: %s", address.c_str(),
                     result.transport_error.c_str());
    }
    return false;
  }
  if (!isImage(result.body)) {
    platform::logf("!!!Dorv:[Controller]avatar answer of %s is not an image, not cached",
                   address.c_str());
    return false;
  }
  if (!platform::writeFileAtomically(path, result.body)) {
    platform::logf("!!!Dorv:[Controller]cannot write avatar file %s", path.c_str());
    return false;
  }
  return true;
}

void UserAvatarCache::getUserAvatarFinished(const std::string& address, const std::string& path) {
  // Holds the list weakly and not the cache itself, because the notice may run after the cache is
  // gone.
  platform::postToMain([observers = std::weak_ptr(avatar_observer_list_), address, path] {
    if (const auto list = observers.lock()) {
      notifyUserAvatarUpdate(*list, address, path);
    }
  });
}

void UserAvatarCache::notifyUserAvatarUpdate(const ObserverList& observers,
                                             const std::string& address,
                                             const std::string& path) {
  // A copy: an observer may register or unregister while it is told.
  const ObserverList told = observers;
  for (const auto& observer : told) {
    observer->OnAvatarUpdate(address, path);
  }
}

void UserAvatarCache::addUserAvatar(std::shared_ptr<AvatarObserver> observer) {
  if (observer) {
    avatar_observer_list_->push_back(std::move(observer));
  }
}

void UserAvatarCache::removeUserAvatar(const std::shared_ptr<AvatarObserver>& observer) {
  // A delivery already under way works on its own copy, so an observer removed during it may still
  // be told once.
  std::erase(*avatar_observer_list_, observer);
}

}  // namespace trellis
