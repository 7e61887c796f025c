#include "platform/base/secret_mask.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <memory>
#include <mutex>
#include <optional>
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

size_t countBackslashes(std::string_view text, size_t at) {
  size_t end = at;
  while (end < text.size() && text[end] == '\\') {
    ++end;
  }
  return end - at;
}

bool isQuote(char c) {
  return c == '"' || c == '\'';
}

// End of a quoted value whose opening quote is at `quote`, preceded by `escapes` backslashes.
// JSON that travels inside a JSON string has its quotes escaped once more per level: at level 0
// escape pairs are skipped; at deeper levels the closing quote is the first one preceded by
// exactly the opening run of backslashes (inner quotes always carry more). Unclosed runs to the
// end.
size_t quotedValueEnd(std::string_view text, size_t quote, size_t escapes) {
  const char mark = text[quote];
  size_t i = quote + 1;
  while (i < text.size()) {
    if (escapes == 0) {
      if (text[i] == '\\') {
        i += 2;
        continue;
      }
      if (text[i] == mark) {
        return i + 1;
      }
      ++i;
      continue;
    }
    const size_t run = countBackslashes(text, i);
    if (run == escapes && i + run < text.size() && text[i + run] == mark) {
      return i + run + 1;
    }
    i += std::max<size_t>(run, 1);
  }
  return text.size();
}

// End of a bare value (number, literal, unquoted token) starting at `at`.
size_t bareValueEnd(std::string_view text, size_t at, char separator) {
  size_t i = at;
  while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) {
    const char c = text[i];
    const bool ends_json = c == ',' || c == '}' || c == ']';
    const bool ends_pair = c == '&' || c == ';' || c == ',' || c == '"' || c == '\\';
    if (separator == '=' ? ends_pair : (ends_json || c == '\\')) {
      break;
    }
    ++i;
  }
  return i;
}

// Where the value of a "userkey" name that ends at `after` begins and ends, when the name is
// used as a key: a JSON or script member ("userkey": v, 'userkey': v, escaped at any level),
// a pair (userkey=v), a "userkey: v" line or an XML element (<userkey>v</userkey>).
struct KeyValue {
  size_t value_begin = 0;  // first character to hide
  size_t value_end = 0;    // one past the last
  size_t resume = 0;       // where copying continues (after any closing quote)
};

std::optional<KeyValue> findKeyValue(std::string_view text, size_t key_begin, size_t after) {
  if (after < text.size() && text[after] == '>' && key_begin > 0 && text[key_begin - 1] == '<') {
    const size_t close = text.find('<', after + 1);
    const size_t end = close == std::string_view::npos ? text.size() : close;
    return KeyValue{after + 1, end, end};
  }
  size_t p = after;
  const size_t key_escapes = countBackslashes(text, p);
  if (p + key_escapes < text.size() && isQuote(text[p + key_escapes])) {
    p += key_escapes + 1;
  } else if (key_escapes > 0) {
    return std::nullopt;
  }
  p = skipSpaces(text, p);
  if (p >= text.size() || (text[p] != ':' && text[p] != '=')) {
    return std::nullopt;
  }
  const char separator = text[p];
  const size_t value = skipSpaces(text, p + 1);
  const size_t escapes = countBackslashes(text, value);
  if (value + escapes < text.size() && isQuote(text[value + escapes])) {
    const size_t quote = value + escapes;
    const size_t end = quotedValueEnd(text, quote, escapes);
    const size_t closing = escapes + 1;
    const bool closed = end - (quote + 1) >= closing && text[end - 1] == text[quote];
    return KeyValue{quote + 1, closed ? end - closing : end, end};
  }
  const size_t end = bareValueEnd(text, value, separator);
  if (end == value) {
    return std::nullopt;
  }
  return KeyValue{value, end, end};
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
    const size_t after = i + kUserKey.size();
    const auto found = findKeyValue(text, i, after);
    if (!found) {
      out.append(text.substr(i, kUserKey.size()));
      i = after;
      continue;
    }
    out.append(text.substr(i, found->value_begin - i));
    out.append(kMaskedValue);
    out.append(text.substr(found->value_end, found->resume - found->value_end));
    i = found->resume;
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
