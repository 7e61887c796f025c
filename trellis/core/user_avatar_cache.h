#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/serial_queue.h"
#include "platform/base/settings.h"
#include "platform/net/url.h"
#include "trellis/core/avatar_observer.h"

namespace trellis {

// Users' pictures by web address, one "avatar_<MD5>.png" file per address in the temporary
// folder: missing files are downloaded in the background (with the signed-in user's cookie when
// the host is the maker's) and every registered observer is told on the main thread which file
// holds which address. Files are kept for later requests and later runs.
class UserAvatarCache {
 public:
  using CookieSource = std::function<std::string()>;

  // Lookups run on `lookup_queue`, which must outlive the cache. `cookie` is asked on the
  // download threads for the whole current cookie text.
  UserAvatarCache(platform::SerialQueue& lookup_queue,
                  platform::Settings settings,
                  CookieSource cookie);
  // Waits for the lookups and downloads in flight, which refer to the cache; notices not yet
  // delivered on the main thread are dropped.
  ~UserAvatarCache();
  UserAvatarCache(const UserAvatarCache&) = delete;
  UserAvatarCache& operator=(const UserAvatarCache&) = delete;

  // Any thread; returns at once. An empty address is ignored.
  void getUserAvatar(const std::string& address);
  // Main thread. The list keeps an observer alive while it is registered; the same observer may
  // stand in it twice, and removal takes out every entry of it.
  void addUserAvatar(std::shared_ptr<AvatarObserver> observer);
  void removeUserAvatar(const std::shared_ptr<AvatarObserver>& observer);

  // Deletes the cached file of an address, so that the next request downloads it again.
  void forgetUserAvatar(const std::string& address) const;

  // The full path of a file name in the temporary folder.
  std::string getUserAvatarPath(const std::string& file_name) const;
  // "MAC_CHROMIUM_TMPDIR" when it is set to a folder, otherwise the user's temporary folder.
  static std::string getTempDir();

 private:
  std::string cachePath(const std::string& address) const;
  void lookUp(const std::string& address);
  void getUserAvatarFromNet(const std::string& address, const std::string& path);
  bool getUserAvatarOnThread(const std::string& address,
                             const std::optional<platform::net::Url>& url,
                             const std::string& path);
  void getUserAvatarFinished(const std::string& address, const std::string& path);

  using ObserverList = std::vector<std::shared_ptr<AvatarObserver>>;
  static void notifyUserAvatarUpdate(const ObserverList& observers,
                                     const std::string& address,
                                     const std::string& path);

  // Work in flight, counted so that the destructor can wait for it.
  void beginWork();
  void endWork();

  platform::SerialQueue& lookup_queue_;
  const platform::Settings settings_;
  const CookieSource cookie_;
  // Shared with the notices posted to the main thread, which find it gone after the cache.
  std::shared_ptr<ObserverList> avatar_observer_list_ = std::make_shared<ObserverList>();

  std::mutex work_mutex_;
  std::condition_variable work_done_;
  int work_in_flight_ = 0;
};

}  // namespace trellis
