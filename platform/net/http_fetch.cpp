/*
 * Runs one request to its end on the calling thread and gathers the answer in a FetchResult. While
 * curl_easy_perform runs, libcurl calls collectHeader and appendBody, which write straight into
 * the result through targets on fetch's stack. Afterwards fetch either reads status and address
 * from the handle or clears the partial data and gives a reason, so a failed result holds no half
 * answer.
 */
#include "platform/net/http_fetch.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "platform/net/curl_request.h"

namespace platform::net {
namespace {

struct BodyTarget {
  std::string* body;
  size_t limit;  // 0: none
  bool exceeded = false;
};

size_t appendBody(char* data, size_t size, size_t count, void* target) {
  auto& body = *static_cast<BodyTarget*>(target);
  const size_t length = size * count;
  // Compares with the room left, which can't wrap as a sum could: with a limit of 10 and 8 bytes
  // held, 2 more fit and 3 do not.
  if (body.limit > 0 && length > body.limit - std::min(body.limit, body.body->size())) {
    body.exceeded = true;
    return 0;  // ends the transfer with a write error
  }
  body.body->append(data, length);
  return length;
}

std::string_view trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) {
    return {};
  }
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

struct HeaderTarget {
  CurlRequest* request;
  std::map<std::string, std::string>* headers;
};

// Keeps the headers of the last response only: a redirect's headers are replaced by those of
// the answer it led to.
size_t collectHeader(char* data, size_t size, size_t count, void* target) {
  auto& [request, headers_pointer] = *static_cast<HeaderTarget*>(target);
  auto& headers = *headers_pointer;
  const std::string_view line(data, size * count);
  request->noteHeaderLine(line);
  if (line.starts_with("HTTP/")) {
    headers.clear();
  } else if (const auto colon = line.find(':'); colon != std::string_view::npos) {
    // Only the first colon splits, so a URL in the value keeps its own; a repeated name keeps its
    // last value.
    std::string name(trim(line.substr(0, colon)));
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    headers[name] = std::string(trim(line.substr(colon + 1)));
  }
  return size * count;
}

}  // namespace

FetchResult fetch(const FetchRequest& request) {
  FetchResult result;
  CurlRequest curl(request, CurlRequest::TimeoutKind::kWholeRequest);
  if (!curl.handle()) {
    result.transport_error = "cannot create a transfer";
    return result;
  }
  curl_easy_setopt(curl.handle(), CURLOPT_WRITEFUNCTION, &appendBody);
  BodyTarget body{&result.body, request.max_body_bytes};
  curl_easy_setopt(curl.handle(), CURLOPT_WRITEDATA, &body);
  HeaderTarget headers{&curl, &result.headers};
  curl_easy_setopt(curl.handle(), CURLOPT_HEADERFUNCTION, &collectHeader);
  curl_easy_setopt(curl.handle(), CURLOPT_HEADERDATA, &headers);
  const CURLcode code = curl_easy_perform(curl.handle());
  if (code != CURLE_OK || !curl.headComplete()) {
    // The limit is checked before libcurl's text, which would only speak of a failed write.
    result.transport_error = code == CURLE_OK ? CurlRequest::kIncompleteHead
                             : body.exceeded  ? bodyLimitFailure(request.max_body_bytes)
                                              : curl.describe(code);
    result.body.clear();
    result.headers.clear();
    return result;
  }
  result.status = curl.status();
  char* effective = nullptr;
  if (curl_easy_getinfo(curl.handle(), CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK &&
      effective) {
    // The string belongs to the handle and is gone once curl is destroyed, so it is copied.
    result.effective_url = effective;
  }
  return result;
}

}  // namespace platform::net
