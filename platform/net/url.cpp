/*
 * Splits http and https URLs with libcurl's URL parser and decodes percent-escapes, copying each
 * string libcurl allocates into a std::string before freeing it.
 */
#include "platform/net/url.h"

#include <curl/curl.h>

#include <memory>

#include "platform/net/curl_global.h"

namespace platform::net {
namespace {

struct UrlHandleDeleter {
  void operator()(CURLU* handle) const { curl_url_cleanup(handle); }
};

std::optional<std::string> part(CURLU* handle, CURLUPart which) {
  char* value = nullptr;
  // libcurl reports an absent part as an error code, which becomes nullopt here.
  if (curl_url_get(handle, which, &value, 0) != CURLUE_OK) {
    return std::nullopt;
  }
  std::string text(value);
  curl_free(value);
  return text;
}

}  // namespace

std::optional<Url> parseUrl(std::string_view text) {
  ensureCurlGlobalInit();
  std::unique_ptr<CURLU, UrlHandleDeleter> handle(curl_url());
  const std::string input(text);
  // c_str() ends at the first NUL, so "a\0b" would be parsed as just "a"; such input is refused
  // instead.
  if (!handle || input.find('\0') != std::string::npos ||
      curl_url_set(handle.get(), CURLUPART_URL, input.c_str(), 0) != CURLUE_OK) {
    return std::nullopt;
  }
  const auto scheme = part(handle.get(), CURLUPART_SCHEME);
  if (!scheme || (*scheme != "http" && *scheme != "https")) {
    return std::nullopt;
  }
  auto url = part(handle.get(), CURLUPART_URL);
  auto path = part(handle.get(), CURLUPART_PATH);
  auto host = part(handle.get(), CURLUPART_HOST);
  if (!url || !path || !host) {
    return std::nullopt;
  }
  return Url{std::move(*url), std::move(*path), std::move(*host)};
}

std::string percentDecode(std::string_view text) {
  ensureCurlGlobalInit();
  int length = 0;
  char* decoded = curl_easy_unescape(nullptr, text.data(), static_cast<int>(text.size()), &length);
  // When libcurl cannot decode the text, the caller gets it back unchanged.
  if (!decoded) {
    return std::string(text);
  }
  // Built from the length because "%00" decodes to a NUL byte, which would cut a C string short.
  std::string result(decoded, static_cast<size_t>(length));
  curl_free(decoded);
  return result;
}

}  // namespace platform::net
