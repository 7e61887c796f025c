#pragma once

#include <curl/curl.h>

#include <string>

#include "platform/net/http_request.h"

namespace platform::net {

// One libcurl easy handle set up for one request with the options every request of the system
// shares: method, headers and body as given, redirects followed over HTTP and HTTPS only, TLS
// certificates and host names always verified, time-outs from the settings, no signals (requests
// run on several threads). Callers add only where the answer goes.
class CurlRequest {
 public:
  // A fetch bounds the whole exchange; a long download only bounds silence.
  enum class TimeoutKind { kWholeRequest, kIdle };

  CurlRequest(const HttpRequest& request, TimeoutKind timeout_kind);
  ~CurlRequest();
  CurlRequest(const CurlRequest&) = delete;
  CurlRequest& operator=(const CurlRequest&) = delete;

  CURL* handle() const { return handle_; }
  long status() const;
  // Expected length of the current response's body, or -1 when the server announced none.
  long long expectedLength() const;
  // Why a transfer ended with `code`: libcurl's detailed message when it has one.
  std::string describe(CURLcode code) const;

 private:
  CURL* handle_ = nullptr;
  curl_slist* header_list_ = nullptr;
  char error_[CURL_ERROR_SIZE] = {};
};

}  // namespace platform::net
