#pragma once

#include <string_view>

#include "trellis/trellis.h"

namespace trellis {

// The placement record of the public header (::WndParam), shared by host and library.
using WndParam = ::WndParam;

// Parses "wnd_init_param" JSON into `param`, which is always fully written (zero where nothing
// was read). False only when the text is not JSON.
bool ParseWndInitParam(std::string_view text, WndParam& param);

}  // namespace trellis
