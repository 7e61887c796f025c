/*
 * Turns an HttpRequest into a configured libcurl easy handle and answers questions about the
 * transfer that runs on it. The constructor does the whole setup, and a null handle() afterwards
 * means that none could be made. The caller then adds its callbacks, passes header lines to
 * noteHeaderLine while the transfer runs, and reads status, length and failure text from the same
 * object. The error buffer and the header list are lent to libcurl, so they live as long as the
 * object.
 */
#include "platform/net/curl_request.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "platform/base/log.h"
#include "platform/base/settings.h"
#include "platform/net/curl_global.h"

namespace platform::net {
namespace {

constexpr long kMaxRedirects = 10;

bool isSafeHeaderText(std::string_view text) {
  // The explicit length of 3 puts the NUL into the search set; a view built from the literal alone
  // would end before it.
  return text.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

bool startsSecure(std::string_view url) {
  constexpr std::string_view kScheme = "https://";
  return url.size() >= kScheme.size() &&
         std::equal(kScheme.begin(), kScheme.end(), url.begin(), [](char a, char b) {
           return a == std::tolower(static_cast<unsigned char>(b));
         });
}

// A positive value in the request wins; zero or less falls back to the setting for this kind.
double timeoutSeconds(const HttpRequest& request, CurlRequest::TimeoutKind kind) {
  if (request.timeout_seconds > 0) {
    return request.timeout_seconds;
  }
  const char* key =
      kind == CurlRequest::TimeoutKind::kWholeRequest ? "kRequestTimeout" : "kTransferIdleTimeout";
  return Settings::instance().number(key);
}

}  // namespace

std::string bodyLimitFailure(size_t limit) {
  return "answer larger than " + std::to_string(limit) + " bytes";
}

CurlRequest::CurlRequest(const HttpRequest& request, TimeoutKind timeout_kind) {
  ensureCurlGlobalInit();
  handle_ = curl_easy_init();
  if (!handle_) {
    return;
  }
  CURL* h = handle_;
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, error_);
  curl_easy_setopt(h, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  // What began over https stays there: a redirect may not hand the answer to plain http.
  curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR,
                   startsSecure(request.url) ? "https" : "http,https");
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(h, CURLOPT_MAXREDIRS, kMaxRedirects);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
  if (const std::string ca_file = Settings::instance().text("kTlsCaFile"); !ca_file.empty()) {
    curl_easy_setopt(h, CURLOPT_CAINFO, ca_file.c_str());
  }

  const double seconds = timeoutSeconds(request, timeout_kind);
  // Without a positive value libcurl's own defaults stay in force.
  if (seconds > 0) {
    const long ms = static_cast<long>(seconds * 1000);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, ms);
    if (timeout_kind == TimeoutKind::kWholeRequest) {
      curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, ms);
    } else {
      // Less than one byte a second for that long counts as a stalled server.
      curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
      // The option takes whole seconds, and zero would switch the check off: 300 ms divides to 0
      // and is raised to 1, 2500 ms becomes 2.
      curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, std::max(1L, ms / 1000));
    }
  }

  for (const auto& [name, value] : request.headers) {
    if (name.empty() || !isSafeHeaderText(name) || !isSafeHeaderText(value) ||
        name.find(':') != std::string::npos) {
      logf("[net] header \"%s\" dropped: not a single header line",
           isSafeHeaderText(name) ? name.c_str() : "?");
      continue;
    }
    // "Name;" is libcurl's form of a header sent with an empty value.
    const std::string line = value.empty() ? name + ";" : name + ": " + value;
    // libcurl copies the line here, but later borrows the list itself, which must outlast the
    // transfer.
    header_list_ = curl_slist_append(header_list_, line.c_str());
  }
  if (header_list_) {
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, header_list_);
  }

  if (request.method == "GET") {
    curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
  } else if (request.method == "HEAD") {
    curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
  } else {
    if (request.method != "POST") {
      // Replaces only the method word; a DELETE with an empty body skips the options below and
      // sends none.
      curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    }
    if (request.method == "POST" || !request.body.empty()) {
      // The size goes first so that a body holding NUL bytes is copied whole.
      curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE,
                       static_cast<curl_off_t>(request.body.size()));
      // libcurl takes its own copy, so the request need not outlive the constructor.
      curl_easy_setopt(h, CURLOPT_COPYPOSTFIELDS, request.body.data());
    }
  }
}

CurlRequest::~CurlRequest() {
  if (handle_) {
    // The handle goes first because it still points to the header list.
    curl_easy_cleanup(handle_);
  }
  curl_slist_free_all(header_list_);
}

long CurlRequest::status() const {
  long status = 0;
  if (handle_) {
    curl_easy_getinfo(handle_, CURLINFO_RESPONSE_CODE, &status);
  }
  return status;
}

long long CurlRequest::expectedLength() const {
  curl_off_t length = -1;
  if (handle_) {
    curl_easy_getinfo(handle_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
  }
  return length < 0 ? -1 : static_cast<long long>(length);
}

void CurlRequest::noteHeaderLine(std::string_view line) {
  // Each answer (an interim one, a redirect, the last) starts with its status line and ends
  // with a blank line.
  if (line.starts_with("HTTP/")) {
    // A 302 head sets the flag at its blank line; the 200 status line that follows clears it, so a
    // cut inside the second head is still noticed.
    head_complete_ = false;
  } else if (line == "\r\n" || line == "\n") {
    head_complete_ = true;
  }
}

std::string CurlRequest::describe(CURLcode code) const {
  // The buffer stays empty when libcurl has no detail to give; the general text for the code
  // stands in.
  return error_[0] ? std::string(error_) : std::string(curl_easy_strerror(code));
}

}  // namespace platform::net
