/*
 * Decides whether a host lies inside a domain by comparing both names in one canonical form, lower
 * case without a final dot.
 */
#include "platform/net/host_in_domain.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace platform::net {
namespace {

std::string canonicalName(std::string_view name) {
  if (!name.empty() && name.back() == '.') {
    name.remove_suffix(1);
  }
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

}  // namespace

bool hostIsWithinDomain(std::string_view host, std::string_view domain) {
  const std::string name = canonicalName(host);
  const std::string suffix = canonicalName(domain);
  if (suffix.empty() || name.size() < suffix.size()) {
    return false;
  }
  if (name.size() == suffix.size()) {
    return name == suffix;
  }
  // The character before the suffix must be a dot: for "img.zelk.example" in "zelk.example" it
  // sits at 16 - 12 - 1 = 3.
  const size_t boundary = name.size() - suffix.size() - 1;
  return name[boundary] == '.' && name.compare(boundary + 1, std::string::npos, suffix) == 0;
}

}  // namespace platform::net
