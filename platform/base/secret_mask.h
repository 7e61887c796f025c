#pragma once

#include <string>
#include <string_view>

namespace platform {

// Text written in place of a hidden value.
inline constexpr std::string_view kMaskedValue = "***";

// Remembers a secret (a cookie) so that maskSecrets() hides every occurrence of it, and of each
// of its "name=value" pairs' values. Values shorter than four characters are not remembered:
// hiding them would shred ordinary text. A secret registered n times is forgotten after n
// unregistrations, and only the 32 most recently registered secrets are kept at all, so that
// registering (a cookie with every sign-in or request) never makes masking slower; a secret in
// use is registered again with each use.
void registerSecret(std::string_view secret);
void unregisterSecret(std::string_view secret);

// Returns `text` with every registered secret and every "userkey" value hidden: JSON members
// named "userkey" at any depth (string, number or literal values) and "userkey=value" pairs in
// query, form or cookie text. The key's name is compared without regard to case and however its
// letters are spelled (JSON "\u006b" escapes at any depth, percent-encoding).
std::string maskSecrets(std::string_view text);

}  // namespace platform
