#pragma once

#include <map>
#include <string>

namespace platform::net {

// One HTTP request for the blocking fetch.
struct FetchRequest {
  std::string method = "GET";
  std::string url;
  // Header names as given; "Cookie" values are secrets and never logged.
  std::map<std::string, std::string> headers;
  std::string body;
  // Whole-request time-out in seconds; 0 uses the setting "kRequestTimeout".
  double timeout_seconds = 0;
};

// What came back. `transport_error` is empty when an answer arrived (any status code).
struct FetchResult {
  long status = 0;
  std::string body;
  std::map<std::string, std::string> headers;  // names in lower case
  std::string transport_error;

  bool arrived() const { return transport_error.empty(); }
};

// Sends the request and waits for the answer, on the calling (worker) thread. Redirects are
// followed, TLS certificates always verified. Never throws.
FetchResult fetch(const FetchRequest& request);

}  // namespace platform::net
