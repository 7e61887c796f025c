/*
 * Fills a UserInfo from JSON text. ParseUserInfo parses the text, reads the top-level keys
 * straight into the members, and hands the nested "space" and "speedup" objects to their own
 * readers. Members double as defaults: a read that finds no usable value leaves the member as it
 * was, so parsing again into the same record merges the new text over the old.
 */
#include "trellis/userpanel/user_info.h"

#include "platform/base/leading_integer.h"
#include "trellis/userpanel/logged_json_object.h"

namespace trellis {

using platform::Json;
using platform::JsonReader;

bool UserInfo::ParseUserInfo(std::string_view text) {
  const auto parsed = parseLoggedJsonObject(text, "ParseUserInfo");
  if (!parsed) {
    // Leaves before any member is touched, which is what keeps the record intact on failure.
    return false;
  }
  const JsonReader reader(*parsed);
  reader.readInt64("user_id", user_id_);
  reader.readString("user_name", user_name_);
  reader.readString("userkey", user_key_);
  reader.readString("face_l", face_l_);
  reader.readString("face_m", face_m_);
  reader.readString("face_s", face_s_);
  reader.readInt64("rank", rank_);
  reader.readInt64("liang", liang_);
  reader.readInt64("mark", mark_);
  reader.readInt64("mark2", mark2_);
  // The newer membership mark wins when the service sends one.
  int64_t mark3 = 0;
  // Has to come after the mark2 read, which would otherwise overwrite it:
  // {"mark2":2,"mark3":10235} ends as 10235, while a mark3 of 0 leaves 2.
  if (reader.readInt64("mark3", mark3) && mark3 != 0) {
    mark2_ = mark3;
  }
  reader.readInt64("vip", vip_);
  reader.readInt64("global", global_);
  reader.readInt64("forever", forever_);
  reader.readInt64("privilege_mark", privilege_mark_);
  reader.readNumberOrNumericText("expire", expire_);
  if (const Json* space = reader.member("space"); space && space->is_object()) {
    readSpace(JsonReader(*space));
  }
  if (const Json* speedup = reader.member("speedup"); speedup && speedup->is_object()) {
    readSpeedup(JsonReader(*speedup));
  }
  return true;
}

void UserInfo::readSpace(const JsonReader& space) {
  space.readInt64("size_total_extend", size_total_extend_);
  space.readInt64("size_total_vip", size_total_vip_);
  // Unlike the other members, the limit is always reset: a value of another kind, or none, is 0.
  const Json* limit = space.member("upload_size_limit");
  if (limit && limit->is_string()) {
    // Takes the number at the front of the text, so " 4096MB" gives 4096.
    upload_size_limit_ = platform::leadingInteger32(limit->get_ref<const std::string&>());
  } else if (!space.readInt64("upload_size_limit", upload_size_limit_)) {
    upload_size_limit_ = 0;
  }
  space.readInt64("size_used", size_used_);
  space.readInt64("size_total_base", size_total_base_);
  space.readDouble("size_auto_incr", size_auto_incr_);
  space.readDouble("size_total", size_total_);
  space.readDouble("size_remain", size_remain_);
  space.readDouble("size_used_percent", size_used_percent_);
}

void UserInfo::readSpeedup(const JsonReader& speedup) {
  speedup.readInt64("is_valid", speedup_valid_);
  speedup.readInt64("expire", speedup_expire_);
}

}  // namespace trellis
