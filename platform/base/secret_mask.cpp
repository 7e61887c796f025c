#include "platform/base/secret_mask.h"

#include <algorithm>
#include <cctype>
#include <atomic>
#include <memory>
#include <mutex>
#include <set>

namespace platform {
namespace {

constexpr std::string_view kUserKey = "userkey";
constexpr size_t kShortestSecret = 4;

using SecretList = std::multiset<std::string, std::greater<>>;  // longest first

// Every log line reads the secrets, so readers take an immutable snapshot and never wait;
// the rare writers (sign-in changes) publish a new snapshot under a lock of their own.
std::atomic<std::shared_ptr<const SecretList>>& secretsSnapshot() {
  static std::atomic<std::shared_ptr<const SecretList>> snapshot{
      std::make_shared<const SecretList>()};
  return snapshot;
}

std::mutex& writersMutex() {
  static std::mutex mutex;
  return mutex;
}

// The secret itself and the values of its "a=b; c=d" pairs.
std::set<std::string> secretParts(std::string_view secret) {
  std::set<std::string> parts;
  if (secret.size() >= kShortestSecret) {
    parts.emplace(secret);
  }
  size_t start = 0;
  while (start < secret.size()) {
    size_t end = secret.find(';', start);
    if (end == std::string_view::npos) {
      end = secret.size();
    }
    std::string_view pair = secret.substr(start, end - start);
    const size_t eq = pair.find('=');
    if (eq != std::string_view::npos && pair.size() - eq - 1 >= kShortestSecret) {
      parts.emplace(pair.substr(eq + 1));
    }
    start = end + 1;
  }
  return parts;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

size_t skipSpaces(std::string_view text, size_t at) {
  while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) {
    ++at;
  }
  return at;
}

// End of a JSON value starting at `at` (a string with escapes, or a bare token).
size_t jsonValueEnd(std::string_view text, size_t at) {
  if (at < text.size() && text[at] == '"') {
    size_t i = at + 1;
    while (i < text.size() && text[i] != '"') {
      i += text[i] == '\\' ? 2 : 1;
    }
    return std::min(i + 1, text.size());
  }
  size_t i = at;
  while (i < text.size() && text[i] != ',' && text[i] != '}' && text[i] != ']' &&
         !std::isspace(static_cast<unsigned char>(text[i]))) {
    ++i;
  }
  return i;
}

// End of a "key=value" value: up to a pair separator or white space.
size_t pairValueEnd(std::string_view text, size_t at) {
  size_t i = at;
  while (i < text.size() && text[i] != '&' && text[i] != ';' && text[i] != ',' &&
         text[i] != '"' && !std::isspace(static_cast<unsigned char>(text[i]))) {
    ++i;
  }
  return i;
}

std::string maskUserKeys(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    if (i + kUserKey.size() > text.size() ||
        !equalsIgnoringCase(text.substr(i, kUserKey.size()), kUserKey)) {
      out.push_back(text[i++]);
      continue;
    }
    size_t after = i + kUserKey.size();
    out.append(text.substr(i, kUserKey.size()));
    // JSON member: "userkey" : value
    if (after < text.size() && text[after] == '"' && i > 0 && text[i - 1] == '"') {
      size_t colon = skipSpaces(text, after + 1);
      if (colon < text.size() && text[colon] == ':') {
        size_t value = skipSpaces(text, colon + 1);
        size_t end = jsonValueEnd(text, value);
        out.append(text.substr(after, value - after));
        const bool quoted = value < text.size() && text[value] == '"';
        out.append(quoted ? "\"" : "");
        out.append(kMaskedValue);
        out.append(quoted ? "\"" : "");
        i = end;
        continue;
      }
    }
    // Pair: userkey=value
    if (after < text.size() && text[after] == '=') {
      size_t end = pairValueEnd(text, after + 1);
      out.push_back('=');
      out.append(kMaskedValue);
      i = end;
      continue;
    }
    i = after;
  }
  return out;
}

void replaceAll(std::string& text, const std::string& what) {
  if (what.empty()) {
    return;
  }
  size_t at = 0;
  while ((at = text.find(what, at)) != std::string::npos) {
    text.replace(at, what.size(), kMaskedValue);
    at += kMaskedValue.size();
  }
}

}  // namespace

void registerSecret(std::string_view secret) {
  std::lock_guard lock(writersMutex());
  auto next = std::make_shared<SecretList>(*secretsSnapshot().load());
  for (auto& part : secretParts(secret)) {
    next->insert(part);
  }
  secretsSnapshot().store(std::move(next));
}

void unregisterSecret(std::string_view secret) {
  std::lock_guard lock(writersMutex());
  auto next = std::make_shared<SecretList>(*secretsSnapshot().load());
  for (auto& part : secretParts(secret)) {
    auto found = next->find(part);
    if (found != next->end()) {
      next->erase(found);
    }
  }
  secretsSnapshot().store(std::move(next));
}

std::string maskSecrets(std::string_view text) {
  std::string masked = maskUserKeys(text);
  const auto secrets = secretsSnapshot().load();
  for (const auto& secret : *secrets) {
    replaceAll(masked, secret);
  }
  return masked;
}

}  // namespace platform
