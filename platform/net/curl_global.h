#pragma once

namespace platform::net {

// Sets up libcurl's global state once, before the first handle, from whichever thread gets
// there first.
void ensureCurlGlobalInit();

}  // namespace platform::net
