#pragma once

#include <string>
#include <utility>

#include "account_agent/account_agent.h"

namespace account_agent {

// One request for the profile and the group list: what it was asked with and what came back.
// Filled on the worker that runs the request, then read on the main thread for the callback.
class UserManagerData {
 public:
  bool isZelkRC() const { return isZelkRC_; }
  void setIsZelkRC(bool value) { isZelkRC_ = value; }

  bool update() const { return update_; }
  void setUpdate(bool value) { update_ = value; }

  const std::string& cookie() const { return cookie_; }
  void setCookie(std::string value) { cookie_ = std::move(value); }

  AccountInfoCallback callback() const { return callback_; }
  void setCallback(AccountInfoCallback value) { callback_ = value; }

  const std::string& userInfo() const { return userInfo_; }
  void setUserInfo(std::string value) { userInfo_ = std::move(value); }

  const std::string& groupInfo() const { return groupInfo_; }
  void setGroupInfo(std::string value) { groupInfo_ = std::move(value); }

 private:
  bool isZelkRC_ = false;
  bool update_ = false;
  std::string cookie_;
  AccountInfoCallback callback_ = nullptr;
  std::string userInfo_;
  std::string groupInfo_;
};

}  // namespace account_agent
