#pragma once

#include <string_view>

namespace platform::net {

// True when `host` is `domain` itself or a name under it, label by label: "a.zelk.example" and
// "zelk.example" lie within "zelk.example", "evil-zelk.example" does not. Case and one trailing
// dot are ignored; an empty domain contains nothing.
bool hostIsWithinDomain(std::string_view host, std::string_view domain);

}  // namespace platform::net
