#pragma once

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
  // A blocking fetch whose body grows past this many bytes fails instead (0: no limit); keeps an
  // endless or hostile answer from filling the memory.
  size_t max_body_bytes = 0;
};

}  // namespace platform::net
