// Host JSON through the parser, every reader of the value conventions and the placement parser.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/base/json_reader.h"
#include "platform/base/leading_integer.h"
#include "trellis/base/wnd_param.h"

// Feeds the same bytes to the placement parser, the leading-integer reader and the JSON parser. No
// result is checked, so a run fails only by crashing or by a sanitizer report.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  trellis::WndParam param{};
  trellis::ParseWndInitParam(text, param);
  platform::leadingInteger(text);
  if (auto json = platform::parseJson(text)) {
    platform::JsonReader reader(*json);
    std::string s;
    int32_t i32 = 0;
    int64_t i64 = 0;
    double d = 0;
    bool b = false;
    // Each key goes through every reader whatever its value holds, so readers also meet the wrong
    // type, such as readInt32 on a string.
    for (const char* key : {"x", "state", "data", "version"}) {
      reader.readString(key, s);
      reader.readInt32(key, i32);
      reader.readInt64(key, i64);
      reader.readDouble(key, d);
      reader.readBool(key, b);
      reader.readNumberOrNumericText(key, i64);
    }
    platform::dumpJson(*json);
  }
  return 0;
}
