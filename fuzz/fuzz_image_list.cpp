// The viewer's image list: every "pics" element as a record; an address written "http://..." or
// "//..." is never fetched over plain http (an upper-case scheme stays as written, by design).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "lumora/model/image_record.h"
#include "platform/base/json_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto json =
      platform::parseJson(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!json || !json->is_object()) {
    return 0;
  }
  const platform::Json* pics = platform::JsonReader(*json).member("pics");
  if (!pics || !pics->is_array()) {
    return 0;
  }
  for (const platform::Json& entry : *pics) {
    lumora::ImageRecord::fromPicEntry(entry);
    for (const char* key : {"o_url", "l_url", "m_url", "s_url"}) {
      std::string raw;
      platform::JsonReader(entry).readString(key, raw);
      const std::string url = lumora::ImageRecord::getURLFromDict(entry, key);
      if ((raw.starts_with("http://") || raw.starts_with("//")) && url.starts_with("http://")) {
        std::abort();
      }
    }
  }
  return 0;
}
