// OnInit's settings JSON: any text leaves a whole record, never a crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "trellis/base/global_info.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  trellis::GlobalInfo info;
  info.ParseGloablInfo(std::string_view(reinterpret_cast<const char*>(data), size));
  (void)info.resource_bundle_path_();
  (void)info.browser_version_();
  return 0;
}
