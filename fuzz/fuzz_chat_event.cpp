// The chat service's pushed events as the notification record reads them, at both densities.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "trellis/chat/notify_info.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  trellis::NotifyInfo::analysisMsg(text, false);
  trellis::NotifyInfo::analysisMsg(text, true);
  return 0;
}
