#pragma once

#include <cstddef>
#include <map>
#include <string>

namespace platform::net {

// One HTTP request, for the blocking fetch and for the asynchronous Transfer alike.
struct HttpRequest {
  std::string method = "GET";
  std::string url;
  // Header names as given ("Range", "User-Agent", "Cookie"...); "Cookie" values are secrets and
  // never logged. A header whose name or value holds a line break or NUL is dropped.
  std::map<std::string, std::string> headers;
  std::string body;
  // 0 uses the setting: "kRequestTimeout" for the whole of a fetch, "kTransferIdleTimeout" for
  // the longest silence a Transfer accepts.
  double timeout_seconds = 0;
  // A body longer than this fails the request ("answer larger than N bytes"); 0: no limit.
  size_t max_body_bytes = 0;
};

// The failure text of a body past its request's limit.
std::string bodyLimitFailure(size_t limit);

}  // namespace platform::net
