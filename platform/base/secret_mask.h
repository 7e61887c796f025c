#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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

// The registered secrets at one moment. A line masked later (on the log thread) is masked with
// the set of the moment it was logged, so a secret registered before the line hides in it, and
// one unregistered after it still does.
struct SecretSet {
  uint64_t generation = 0;          // changes whenever the set does
  std::vector<std::string> values;  // longest first
  size_t bytes = 0;                 // what the values hold
};
using SecretSnapshot = std::shared_ptr<const SecretSet>;

SecretSnapshot currentSecrets();
// Held across a fork() by the log (see LogWriter), so that a child that logs finds the
// snapshot's lock free whatever another thread of the parent was doing.
void lockSecretsForFork();
void unlockSecretsAfterFork();
// The generation of currentSecrets(), cheaper to read: tells whether a snapshot is still current.
uint64_t secretsGeneration();
std::string maskSecrets(std::string_view text, const SecretSet& secrets);

}  // namespace platform
