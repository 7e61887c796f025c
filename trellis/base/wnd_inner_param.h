#pragma once

#include <cstdint>
#include <string>

#include "trellis/trellis.h"

namespace trellis {

// One showWindow request on its way from the host's thread to the main thread.
struct WndInnerParam {
  int32_t wnd_type = 0;
  std::string wnd_init_param;
  std::string extra_param;
  HostCallback call_back = nullptr;  // not owned
  void* user_data = nullptr;         // not owned, passed back unchanged
};

}  // namespace trellis
