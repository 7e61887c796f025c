#include "account_agent/user_manager.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "platform/base/log.h"
#include "platform/base/main_thread.h"
#include "platform/base/secret_mask.h"
#include "platform/base/utf8.h"
#include "platform/net/http_fetch.h"

namespace account_agent {
namespace {

using platform::logf;

constexpr size_t kMaxConcurrentRequests = 2;
// Tries per endpoint, one right after another.
constexpr int kMaxTries = 5;
constexpr const char kUserAgent[] =
    "Mozilla/5.0 (Macintosh) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/125.0.0.0 "
    "Safari/537.36 VaziVuveroz/27.0.6.1";

const char* yesNo(bool value) {
  return value ? "y" : "n";
}

// The callback takes 32-bit lengths, so a longer text is reported as INT32_MAX bytes instead of
// wrapping to a negative number.
int32_t byteLength(const std::string& text) {
  return static_cast<int32_t>(std::min<size_t>(text.size(), INT32_MAX));
}

// Stops at the first attempt that returns true: two failures and then a success make three calls.
// Running out of tries is not reported, so the caller sees it only as a part that was never
// stored.
template <typename Try>
void tryUpTo(int tries, Try attempt) {
  for (int i = 0; i < tries; ++i) {
    if (attempt()) {
      return;
    }
  }
}

}  // namespace

// The two endpoints differ only in these values, so both can share getPartOnThread. The member
// pointer selects the setter that receives the body.
struct UserManager::Part {
  const char* host_key;
  const char* test_host_key;
  const char* path;
  void (UserManagerData::*store)(std::string);
};

UserManager& UserManager::getInstance() {
  // Never destroyed: the host may call in, and workers may still run, while the process exits.
  static UserManager* instance = new UserManager(platform::Settings::instance());
  return *instance;
}

UserManager::UserManager(platform::Settings settings)
    : settings_(std::move(settings)), queue_("zelk_user_info", kMaxConcurrentRequests) {}

UserManager::~UserManager() = default;

void UserManager::LoginFromCookie(std::string cookie) {
  // A secret for the rest of the process, so that no log line shows it even after sign-out
  // while a request made with it may still be running.
  platform::registerSecret(cookie);
  logf("[UserManager]LoginFromCookie start. cookie is %.*s",
       static_cast<int>(platform::kMaskedValue.size()), platform::kMaskedValue.data());
  // Stored after the secret is registered, because another thread can queue a request with this
  // cookie as soon as it is visible.
  setCookie(std::move(cookie));
  logf("[UserManager]LoginFromCookie end.");
}

// Does not wait for running jobs. They hold their own copy of the cookie, so they finish and still
// call back after sign-out.
void UserManager::Logout() {
  logf("[UserManager]LoginFromCookie Logout.");
  cancelOperations();
  initParam();
}

void UserManager::initParam() {
  PLATFORM_LOG_HERE("start");
  setCookie(std::string());
  PLATFORM_LOG_HERE("end");
}

void UserManager::cancelOperations() {
  queue_.cancelAll();
}

void UserManager::GetUserInfo(bool is_zelk_rc, bool update, AccountInfoCallback callback) {
  // Read once, so the emptiness check and the job use the same value even if another thread signs
  // in or out in between.
  std::string current = cookie();
  if (current.empty()) {
    return;
  }
  auto data = std::make_shared<UserManagerData>();
  data->setCookie(std::move(current));
  data->setIsZelkRC(is_zelk_rc);
  data->setUpdate(update);
  data->setCallback(callback);
  queue_.post([this, data = std::move(data)] { requestUserInfoOnThread(data); });
}

std::string UserManager::cookie() const {
  std::lock_guard lock(cookie_mutex_);
  return cookie_;
}

void UserManager::setCookie(std::string cookie) {
  std::lock_guard lock(cookie_mutex_);
  cookie_ = std::move(cookie);
}

// The parts are independent: if all profile tries fail, the groups are still fetched and the
// callback is still posted, with an empty text for the failed part. The fetches run in sequence,
// up to ten per job, and hold one of the queue's slots throughout.
void UserManager::requestUserInfoOnThread(const std::shared_ptr<UserManagerData>& request) {
  PLATFORM_LOG_HERE("start");
  UserManagerData& data = *request;
  if (data.cookie().empty()) {
    PLATFORM_LOG_HERE("end,because cookie is null!");
    return;
  }
  tryUpTo(kMaxTries, [&] { return getUserInfoOnThread(data); });
  logf("dylib:[%s %d] getUserInfoOnThread end", __func__, __LINE__);
  logf("dylib:[%s %d] getGroupInfoOnThread start", __func__, __LINE__);
  tryUpTo(kMaxTries, [&] { return getGroupInfoOnThread(data); });
  logf("dylib:[%s %d] getGroupInfoOnThread end", __func__, __LINE__);
  // From here on only the main thread touches the request.
  platform::postToMain([request] { doCallback(*request); });
  PLATFORM_LOG_HERE("end");
}

bool UserManager::getUserInfoOnThread(UserManagerData& data) {
  static constexpr Part kUserInfo{"kUserApiHost", "kUserApiTestHost", "/app/user/info",
                                  &UserManagerData::setUserInfo};
  // Passing __func__ puts this function's name in the shared log lines. The tests count lines by
  // that name, so a rename must reach them too.
  return getPartOnThread(data, kUserInfo, __func__);
}

bool UserManager::getGroupInfoOnThread(UserManagerData& data) {
  static constexpr Part kGroupInfo{"kTeamSiteHost", "kTeamSiteTestHost", "/0/portal/groups",
                                   &UserManagerData::setGroupInfo};
  return getPartOnThread(data, kGroupInfo, __func__);
}

bool UserManager::getPartOnThread(UserManagerData& data, const Part& part, const char* caller) {
  logf("%s.%d start", caller, __LINE__);
  std::string body;
  const bool ok = getInfoOnThread(data, urlFor(part, data.isZelkRC()), body);
  // Must come before the store, which moves the body away.
  logf("[user manager]%s bret=%s, resp is %s", caller, yesNo(ok), body.c_str());
  if (ok) {
    (data.*part.store)(std::move(body));
  }
  logf("%s.%d end", caller, __LINE__);
  return ok;
}

// Trailing slashes are cut because each path begins with one: "host/" and "/app/user/info" give
// "host/app/user/info". An unset host gives an empty URL, which getInfoOnThread rejects without a
// fetch.
std::string UserManager::urlFor(const Part& part, bool is_zelk_rc) const {
  std::string host = settings_.text(is_zelk_rc ? part.test_host_key : part.host_key);
  if (host.empty()) {
    return host;  // no endpoint without a host
  }
  while (!host.empty() && host.back() == '/') {
    host.pop_back();
  }
  return host + part.path;
}

bool UserManager::getInfoOnThread(const UserManagerData& data,
                                  const std::string& url,
                                  std::string& response) {
  logf("[user manager]getInfoOnThread start");
  if (url.empty()) {
    logf("[user manager]getInfoOnThread url is nil ");
    return false;
  }
  if (data.cookie().empty()) {
    logf("[user manager]getInfoOnThread cookie is nil!");
    return false;
  }
  logf("[user manager]getInfoOnThread url is %s", url.c_str());

  platform::net::FetchRequest request;
  request.url = url;
  request.timeout_seconds = settings_.number("kAccountRequestTimeout");
  request.max_body_bytes = static_cast<size_t>(settings_.number("kMaxJsonAnswerBytes"));
  request.headers["User-Agent"] = kUserAgent;
  logf("[user manager]getInfoOnThread 1");
  request.headers["Cookie"] = data.cookie();
  logf("[user manager]getInfoOnThread 2");

  // Any answer with a body counts, whatever its status: the host reads the body itself.
  const platform::net::FetchResult result = platform::net::fetch(request);
  if (!result.arrived() || result.body.empty()) {
    logf("[user manager]getInfoOnThread网络异常");
    if (!result.arrived()) {
      logf("[user manager]getInfoOnThread error is %s", result.transport_error.c_str());
    }
    return false;
  }
  if (platform::isValidUtf8(result.body)) {
    response = result.body;
  } else {
    // The host reads text: bytes that are none reach it as the empty text.
    logf("[user manager]getInfoOnThread body of %zu bytes is not UTF-8 text", result.body.size());
    response.clear();
  }
  logf("[user manager]getInfoOnThread value is %s", response.c_str());
  return true;
}

// The texts belong to the request, so the host must copy what it wants to keep before its callback
// returns. Lengths are in bytes: a two-byte UTF-8 character counts as 2.
void UserManager::doCallback(const UserManagerData& data) {
  logf("[UserManager]doCallback userInfo_ = %s,groupinfo = %s", data.userInfo().c_str(),
       data.groupInfo().c_str());
  // With a null callback the fetches have still run; their result is simply dropped.
  if (data.callback()) {
    data.callback()(data.update() ? 1 : 0, 0, data.userInfo().c_str(), byteLength(data.userInfo()),
                    data.groupInfo().c_str(), byteLength(data.groupInfo()));
  }
  logf("[UserManager]doCallback --------------------- end!!");
}

}  // namespace account_agent
