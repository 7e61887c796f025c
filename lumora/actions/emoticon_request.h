#pragma once

#include <optional>
#include <string>

#include "platform/net/http_request.h"

namespace lumora {

// The form body that adds a picture of kind 1 or 2 to the user's custom emoticons, every value
// percent-encoded; none for any other kind.
std::optional<std::string> emoticonFormBody(int64_t type, const std::string& sha);

// The POST request of that body to the service.
platform::net::HttpRequest emoticonRequest(const std::string& cloud_api_host,
                                           const std::string& body,
                                           const std::string& cookie);

// What the window shows for the service's answer.
struct EmoticonOutcome {
  bool added = false;  // state 1: the host hears that the emoticons changed
  std::string message;
  int hud_type = 0;
};
EmoticonOutcome emoticonOutcome(const std::string& reply);

}  // namespace lumora
