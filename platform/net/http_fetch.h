#pragma once

#include <map>
#include <string>

#include "platform/net/http_request.h"

namespace platform::net {

// One HTTP request for the blocking fetch.
using FetchRequest = HttpRequest;

// What came back. `transport_error` is empty when an answer arrived (any status code).
struct FetchResult {
  long status = 0;
  std::string body;
  std::map<std::string, std::string> headers;  // names in lower case
  std::string transport_error;
  std::string effective_url;  // the address that answered, after redirects

  bool arrived() const { return transport_error.empty(); }
};

// Sends the request and waits for the answer, on the calling (worker) thread. Redirects are
// followed, TLS certificates always verified. Never throws.
FetchResult fetch(const FetchRequest& request);

}  // namespace platform::net
