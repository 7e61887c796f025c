#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::net {

// The parts of an absolute address that callers look at, as libcurl's parser reads them.
struct Url {
  std::string text;  // the normalised address
  std::string path;  // still percent-encoded, "/" at least
  std::string host;  // as written in the address, IPv6 literals with their brackets
};

// None for text that is not an absolute http or https address.
std::optional<Url> parseUrl(std::string_view text);

// Percent-decoding of one address part; the result may hold any byte, NUL included.
std::string percentDecode(std::string_view text);

}  // namespace platform::net
