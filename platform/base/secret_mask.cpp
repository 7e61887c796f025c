#include "platform/base/secret_mask.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <set>

namespace platform {
namespace {

constexpr std::string_view kUserKey = "userkey";
constexpr size_t kShortestSecret = 4;

// Secrets as registered, most recent first, each with how often it is registered now. Only
// the latest kRememberedSecrets stay: a host that signs in again and again, or sends a cookie
// with every request, must not make every later log line slower. A live cookie is registered
// again on every use, so it stays among the latest.
constexpr size_t kRememberedSecrets = 32;

struct Registration {
  std::string secret;
  int count = 0;
};

// Never destroyed, like everything below: the log thread masks while the process exits.
std::deque<Registration>& registrations() {
  static auto* list = new std::deque<Registration>;
  return *list;
}

// Every log line reads the secrets: readers copy the current immutable snapshot under a short
// lock and mask outside it; the rare writers (sign-in changes) publish a new snapshot under a
// lock of their own, then its generation. Not std::atomic<std::shared_ptr>: this standard
// library's load releases its internal lock without ordering, so its read of the pointer races
// with the next store.
class SecretsSnapshot {
 public:
  std::shared_ptr<const SecretSet> load() {
    std::lock_guard lock(mutex_);
    return current_;
  }
  std::mutex& mutex() { return mutex_; }
  void store(std::shared_ptr<const SecretSet> next) {
    std::lock_guard lock(mutex_);
    current_.swap(next);
    // The replaced snapshot goes after the lock, with its last reader.
  }

 private:
  std::mutex mutex_;
  std::shared_ptr<const SecretSet> current_ = std::make_shared<const SecretSet>();
};

SecretsSnapshot& secretsSnapshot() {
  static auto* snapshot = new SecretsSnapshot;
  return *snapshot;
}

std::atomic<uint64_t>& generation() {
  static std::atomic<uint64_t> value{0};
  return value;
}

std::mutex& writersMutex() {
  static auto* mutex = new std::mutex;
  return *mutex;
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

int hexDigit(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// One character of a key's name at `at`, as written or spelled as an escape: a JSON "\u006b"
// (behind any number of backslashes, for JSON inside JSON strings) or a percent-encoded "%6B".
// Returns the character and where the spelling ends.
std::optional<std::pair<char, size_t>> decodedCharAt(std::string_view text, size_t at) {
  if (at >= text.size()) {
    return std::nullopt;
  }
  if (text[at] == '%' && at + 2 < text.size()) {
    const int high = hexDigit(text[at + 1]);
    const int low = hexDigit(text[at + 2]);
    if (high >= 0 && low >= 0) {
      return std::pair{static_cast<char>(high * 16 + low), at + 3};
    }
  }
  const size_t run = countBackslashes(text, at);
  if (run > 0 && at + run + 4 < text.size() && text[at + run] == 'u') {
    int code = 0;
    for (size_t k = at + run + 1; k < at + run + 5; ++k) {
      const int digit = hexDigit(text[k]);
      if (digit < 0) {
        return std::pair{text[at], at + 1};
      }
      code = code * 16 + digit;
    }
    if (code < 0x80) {
      return std::pair{static_cast<char>(code), at + run + 5};
    }
  }
  return std::pair{text[at], at + 1};
}

// Where a "userkey" name that starts at `at` ends, however its letters are spelled.
std::optional<size_t> userKeyNameEnd(std::string_view text, size_t at) {
  for (const char expected : kUserKey) {
    const auto decoded = decodedCharAt(text, at);
    if (!decoded || std::tolower(static_cast<unsigned char>(decoded->first)) != expected) {
      return std::nullopt;
    }
    at = decoded->second;
  }
  return at;
}

// Only these can begin a spelling of the name: its first letter, a percent escape or a
// backslash escape. Text between them is copied without a closer look.
bool mayBeginUserKey(char c) {
  return c == 'u' || c == 'U' || c == '%' || c == '\\';
}

std::string maskUserKeys(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    if (!mayBeginUserKey(text[i])) {
      const size_t run_begin = i;
      while (i < text.size() && !mayBeginUserKey(text[i])) {
        ++i;
      }
      out.append(text.substr(run_begin, i - run_begin));
      continue;
    }
    const std::optional<size_t> name_end = userKeyNameEnd(text, i);
    if (!name_end) {
      out.push_back(text[i++]);
      continue;
    }
    const size_t after = *name_end;
    const auto found = findKeyValue(text, i, after);
    if (!found) {
      out.append(text.substr(i, after - i));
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

std::vector<std::string> currentParts() {
  std::set<std::string> parts;
  for (const Registration& registration : registrations()) {
    parts.merge(secretParts(registration.secret));
  }
  std::vector<std::string> values(std::make_move_iterator(parts.begin()),
                                  std::make_move_iterator(parts.end()));
  // Longest first, so that a secret that holds another is hidden whole.
  std::stable_sort(values.begin(), values.end(),
                   [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
  return values;
}

// Publishes the set when what it hides has changed; a secret registered again (a cookie with
// every use) only moves up the list.
void publishSnapshot() {
  std::vector<std::string> values = currentParts();
  const auto current = secretsSnapshot().load();
  if (values == current->values) {
    return;
  }
  auto next = std::make_shared<SecretSet>();
  next->generation = current->generation + 1;
  for (const auto& value : values) {
    next->bytes += value.capacity();
  }
  next->values = std::move(values);
  secretsSnapshot().store(std::move(next));
  generation().store(current->generation + 1, std::memory_order_release);
}

}  // namespace

void registerSecret(std::string_view secret) {
  std::lock_guard lock(writersMutex());
  auto& list = registrations();
  auto found = std::find_if(list.begin(), list.end(),
                            [&](const Registration& entry) { return entry.secret == secret; });
  if (found != list.end()) {
    // Registered again with its next use: only its place in the list changes, not the set.
    ++found->count;
    std::rotate(list.begin(), found, found + 1);
    return;
  }
  if (secretParts(secret).empty()) {
    return;
  }
  list.push_front(Registration{std::string(secret), 1});
  if (list.size() > kRememberedSecrets) {
    list.pop_back();
  }
  publishSnapshot();
}

void unregisterSecret(std::string_view secret) {
  std::lock_guard lock(writersMutex());
  auto& list = registrations();
  auto found = std::find_if(list.begin(), list.end(),
                            [&](const Registration& entry) { return entry.secret == secret; });
  if (found == list.end() || --found->count > 0) {
    return;
  }
  list.erase(found);
  publishSnapshot();
}

SecretSnapshot currentSecrets() {
  return secretsSnapshot().load();
}

void lockSecretsForFork() {
  secretsSnapshot().mutex().lock();
}

void unlockSecretsAfterFork() {
  secretsSnapshot().mutex().unlock();
}

uint64_t secretsGeneration() {
  return generation().load(std::memory_order_acquire);
}

std::string maskSecrets(std::string_view text, const SecretSet& secrets) {
  std::string masked = maskUserKeys(text);
  for (const auto& secret : secrets.values) {
    replaceAll(masked, secret);
  }
  return masked;
}

std::string maskSecrets(std::string_view text) {
  return maskSecrets(text, *currentSecrets());
}

}  // namespace platform
