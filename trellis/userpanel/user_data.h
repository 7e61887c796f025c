#pragma once

#include <cstdint>
#include <string_view>
#include <utility>

#include "trellis/userpanel/user_info.h"

namespace trellis {

// What the host sends with a request to show the user panel: browser states, page zoom and the
// signed-in user's profile. One per panel window, so every request starts from these defaults.
class UserData {
 public:
  // Reads the request's JSON text; true when it parsed as a JSON object. Keys the text leaves
  // out, or gives with a value of another kind, keep their values.
  bool ParserUserData(std::string_view text);

  bool user_info_valid() const { return user_info_valid_; }
  void set_user_info_valid(bool value) { user_info_valid_ = value; }

  bool is_default_browser() const { return is_default_browser_; }
  void set_is_default_browser(bool value) { is_default_browser_ = value; }

  bool is_incogoito() const { return is_incogoito_; }
  void set_is_incogoito(bool value) { is_incogoito_ = value; }

  bool has_new_version() const { return has_new_version_; }
  void set_has_new_version(bool value) { has_new_version_ = value; }

  int32_t scale_type() const { return scale_type_; }
  void set_scale_type(int32_t value) { scale_type_ = value; }

  int32_t scale_value() const { return scale_value_; }
  void set_scale_value(int32_t value) { scale_value_ = value; }

  int32_t bookmark_status() const { return bookmark_status_; }
  void set_bookmark_status(int32_t value) { bookmark_status_ = value; }

  const UserInfo& user_info() const { return user_info_; }
  void set_user_info(UserInfo value) { user_info_ = std::move(value); }

 private:
  bool user_info_valid_ = false;
  bool is_default_browser_ = false;
  bool is_incogoito_ = false;
  bool has_new_version_ = false;
  int32_t scale_type_ = 0;
  int32_t scale_value_ = 100;
  int32_t bookmark_status_ = 0;
  UserInfo user_info_;
};

}  // namespace trellis
