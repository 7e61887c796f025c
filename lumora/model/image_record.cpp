/*
 * Builds a record from one element of the host's list, replacing unusable values with defaults
 * instead of rejecting the element. Only an element that is not an object yields no record.
 */
#include "lumora/model/image_record.h"

#include "platform/net/url.h"
#include "trellis/base/text_utilities.h"

namespace lumora {

std::string ImageRecord::getURLFromDict(const platform::Json& entry, std::string_view key) {
  std::string text;
  if (!platform::JsonReader(entry).readString(key, text)) {
    return {};
  }
  if (text.starts_with("//")) {
    text = "https:" + text;
  }
  text = trellis::httpToHttps(text);
  const auto url = platform::net::parseUrl(text);
  return url ? url->text : std::string();
}

std::optional<ImageRecord> ImageRecord::fromPicEntry(const platform::Json& entry) {
  if (!entry.is_object()) {
    return std::nullopt;
  }
  const platform::JsonReader reader(entry);
  ImageRecord record;
  record.o_url = getURLFromDict(entry, "o_url");
  record.l_url = getURLFromDict(entry, "l_url");
  record.m_url = getURLFromDict(entry, "m_url");
  record.s_url = getURLFromDict(entry, "s_url");
  // Negative kinds and angles are no values at all.
  int64_t number = 0;
  // `number` is reused for "type", so each value is stored only when its own read succeeded.
  if (reader.readInt64("angle", number) && number >= 0) {
    record.angle = number;
  }
  if (reader.readInt64("type", number) && number >= 0) {
    record.type = number;
  }
  reader.readString("mid", record.mid);
  reader.readString("sha", record.sha);
  reader.readNumberOrNumericText("is_svg", record.is_svg);
  reader.readNumberOrNumericText("can_send", record.can_send);
  return record;
}

}  // namespace lumora
