// The service's version answer as the update window reads it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/base/json_reader.h"
#include "trellis/update/version_info.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto json =
      platform::parseJson(std::string_view(reinterpret_cast<const char*>(data), size));
  if (json) {
    trellis::VersionInfo::parse(*json);
  }
  return 0;
}
