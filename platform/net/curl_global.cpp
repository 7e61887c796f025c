/*
 * Runs libcurl's global setup once; the local static makes racing callers wait for it.
 */
#include "platform/net/curl_global.h"

#include <curl/curl.h>

namespace platform::net {

void ensureCurlGlobalInit() {
  static const bool initialized = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  (void)initialized;
}

}  // namespace platform::net
