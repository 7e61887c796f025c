/*
 * Resets the record, then reads each JSON key into its own field, so an absent key leaves zero.
 */
#include "trellis/base/wnd_param.h"

#include "platform/base/json_reader.h"

namespace trellis {

bool ParseWndInitParam(std::string_view text, WndParam& param) {
  param = WndParam{};
  if (text.empty()) {
    return true;
  }
  // Only unparsable text fails: "42" or "[1,2,3]" has no keys to read and still returns true with
  // a zero record.
  auto json = platform::parseJson(text);
  if (!json) {
    return false;
  }
  platform::JsonReader reader(*json);
  reader.readInt64("x", param.x);
  reader.readInt64("y", param.y);
  reader.readInt64("w", param.w);
  reader.readInt64("h", param.h);
  reader.readBool("can_resize", param.can_resize);
  reader.readBool("is_center_on_show", param.is_center_on_show);
  reader.readBool("is_child", param.is_child);
  reader.readInt64("parent", param.parent);
  reader.readBool("is_close_on_deactive", param.is_close_on_deactive);
  return true;
}

}  // namespace trellis
