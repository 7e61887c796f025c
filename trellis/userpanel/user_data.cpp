/*
 * Reads a panel request in two layers: the outer object with the plain settings, and the profile
 * text inside it, which goes to ParseUserInfo(). The outer text alone decides the result, so a
 * request with a bad profile still returns true.
 */
#include "trellis/userpanel/user_data.h"

#include <string>

#include "platform/base/log.h"
#include "trellis/userpanel/logged_json_object.h"

namespace trellis {

using platform::Json;
using platform::JsonReader;

bool UserData::ParserUserData(std::string_view text) {
  // Empty text is left to parseLoggedJsonObject(), which logs it as nil.
  if (!text.empty()) {
    platform::logf("ParserUserData value is %s", std::string(text).c_str());
  }
  const auto parsed = parseLoggedJsonObject(text, "ParserUserData");
  if (!parsed) {
    return false;
  }
  const JsonReader reader(*parsed);
  // The profile is a JSON text of its own inside a string member.
  const Json* user_info = reader.member("user_info");
  if (user_info && user_info->is_string()) {
    platform::logf("ParserUserData get user info");
    // Set only in this branch; without a string profile the flag keeps its earlier value, false in
    // a new object.
    user_info_valid_ = user_info_.ParseUserInfo(user_info->get_ref<const std::string&>());
  } else {
    const std::string shown = user_info ? platform::dumpJson(*user_info) : "(null)";
    platform::logf("ParserUserData get user info failed!value is %s", shown.c_str());
  }
  reader.readInt32("page_scale_type", scale_type_);
  reader.readInt32("page_scale_value", scale_value_);
  reader.readInt32("bookmark_status", bookmark_status_);
  reader.readBool("is_default_browser", is_default_browser_);
  reader.readBool("is_incogoito", is_incogoito_);
  reader.readBool("has_new_version", has_new_version_);
  return true;
}

}  // namespace trellis
