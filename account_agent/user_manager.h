#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "account_agent/account_agent.h"
#include "account_agent/user_manager_data.h"
#include "platform/base/operation_queue.h"
#include "platform/base/settings.h"

namespace account_agent {

// Fetches the signed-in user's profile and group list with the browser's cookie, at most two
// requests at a time, and hands both bodies to the host on the main thread.
class UserManager {
 public:
  static UserManager& getInstance();

  // `settings` names the service's hosts and the request time-out.
  explicit UserManager(platform::Settings settings);
  ~UserManager();
  UserManager(const UserManager&) = delete;
  UserManager& operator=(const UserManager&) = delete;

  void LoginFromCookie(std::string cookie);
  // Drops the requests that have not started and forgets the cookie.
  void Logout();
  // Queues one request with the current cookie; does nothing while there is none.
  void GetUserInfo(bool is_zelk_rc, bool update, AccountInfoCallback callback);

  std::string cookie() const;
  void setCookie(std::string cookie);

 private:
  // Where one part of the answer comes from and where it is kept.
  struct Part;

  void initParam();
  void cancelOperations();

  // On a worker of the queue.
  void requestUserInfoOnThread(const std::shared_ptr<UserManagerData>& request);
  bool getUserInfoOnThread(UserManagerData& data);
  bool getGroupInfoOnThread(UserManagerData& data);
  bool getPartOnThread(UserManagerData& data, const Part& part, const char* caller);
  bool getInfoOnThread(const UserManagerData& data, const std::string& url, std::string& response);
  std::string urlFor(const Part& part, bool is_zelk_rc) const;

  // On the main thread.
  static void doCallback(const UserManagerData& data);

  const platform::Settings settings_;
  mutable std::mutex cookie_mutex_;
  std::string cookie_;
  // Last, so that it is destroyed first: its workers finish before what they use goes away.
  platform::OperationQueue queue_;
};

}  // namespace account_agent
