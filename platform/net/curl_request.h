#pragma once

#include <curl/curl.h>

#include <string>
#include <string_view>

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

  // Every header line of the answers, as libcurl's header callback hands it over. libcurl takes
  // an answer that ends inside its head for a whole answer without a body; a cut head is a
  // broken answer, so its callers ask headComplete() when libcurl reports success.
  void noteHeaderLine(std::string_view line);
  bool headComplete() const { return head_complete_; }
  static constexpr const char* kIncompleteHead = "the answer ended inside its headers";

 private:
  CURL* handle_ = nullptr;
  curl_slist* header_list_ = nullptr;
  char error_[CURL_ERROR_SIZE] = {};
  bool head_complete_ = false;
};

}  // namespace platform::net
