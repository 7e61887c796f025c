/*
 * Parses JSON text and reads typed members from an object without throwing on a missing key or
 * wrong type. parseJson screens the text before the parser sees it; the JsonReader methods find
 * their key through member() and write `out` only when they return true, so a caller's default
 * survives a failed read. Integer reads clamp numbers that are out of range instead of wrapping
 * them.
 */
#include "platform/base/json_reader.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/base/leading_integer.h"
#include "platform/base/utf8.h"

namespace platform {
namespace {

// Nesting depth of the text, counted outside strings; stops counting past the limit.
bool nestingWithinLimit(std::string_view text) {
  int depth = 0;
  bool in_string = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      if (c == '\\') {
        // The character after a backslash is skipped, so an escaped quote does not end the string.
        ++i;
      } else if (c == '"') {
        in_string = false;
      }
      continue;
    }
    if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxJsonDepth) {
        return false;
      }
    } else if (c == ']' || c == '}') {
      // Unmatched closers can take the depth below zero; the parser rejects such text itself.
      --depth;
    }
  }
  return true;
}

template <typename T>
T saturate(double value) {
  // NaN has no integer value and would pass both range tests below, so it becomes 0.
  if (std::isnan(value)) {
    return 0;
  }
  const double truncated = std::trunc(value);
  if (truncated <= static_cast<double>(std::numeric_limits<T>::min())) {
    return std::numeric_limits<T>::min();
  }
  // For int64_t the maximum rounds up to 2^63 as a double, so equality must clamp too: casting
  // 2^63 would overflow.
  if (truncated >= static_cast<double>(std::numeric_limits<T>::max())) {
    return std::numeric_limits<T>::max();
  }
  return static_cast<T>(truncated);
}

}  // namespace

std::optional<Json> parseJson(std::string_view text) {
  if (!isValidUtf8(text) || !nestingWithinLimit(text)) {
    return std::nullopt;
  }
  // With exceptions off, a syntax error yields a discarded value, tested next.
  Json parsed = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (parsed.is_discarded()) {
    return std::nullopt;
  }
  return parsed;
}

std::optional<int64_t> jsonToInt64(const Json& value) {
  if (value.is_boolean()) {
    return value.get<bool>() ? 1 : 0;
  }
  // The library counts unsigned numbers as integers too; they are left to the next branch, where
  // values above the int64_t maximum are clamped.
  if (value.is_number_integer() && !value.is_number_unsigned()) {
    return value.get<int64_t>();
  }
  if (value.is_number_unsigned()) {
    const uint64_t u = value.get<uint64_t>();
    return u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())
               ? std::numeric_limits<int64_t>::max()
               : static_cast<int64_t>(u);
  }
  if (value.is_number_float()) {
    return saturate<int64_t>(value.get<double>());
  }
  return std::nullopt;
}

const Json* JsonReader::member(std::string_view key) const {
  // A value that is not an object has no members, so reads from it simply return false.
  if (!value_.is_object()) {
    return nullptr;
  }
  auto found = value_.find(key);
  return found == value_.end() ? nullptr : &*found;
}

bool JsonReader::readString(std::string_view key, std::string& out) const {
  const Json* value = member(key);
  if (!value || !value->is_string()) {
    return false;
  }
  out = value->get<std::string>();
  return true;
}

bool JsonReader::readInt64(std::string_view key, int64_t& out) const {
  const Json* value = member(key);
  if (!value) {
    return false;
  }
  auto number = jsonToInt64(*value);
  if (!number) {
    return false;
  }
  out = *number;
  return true;
}

bool JsonReader::readInt32(std::string_view key, int32_t& out) const {
  const Json* value = member(key);
  if (!value) {
    return false;
  }
  if (value->is_number_float()) {
    out = saturate<int32_t>(value->get<double>());
    return true;
  }
  auto number = jsonToInt64(*value);
  if (!number) {
    return false;
  }
  // Clamping comes before the narrowing cast: 3000000000 gives 2147483647, where the cast alone
  // would wrap to -1294967296.
  out = static_cast<int32_t>(std::clamp<int64_t>(*number, std::numeric_limits<int32_t>::min(),
                                                 std::numeric_limits<int32_t>::max()));
  return true;
}

bool JsonReader::readDouble(std::string_view key, double& out) const {
  const Json* value = member(key);
  if (!value) {
    return false;
  }
  if (value->is_boolean()) {
    out = value->get<bool>() ? 1.0 : 0.0;
    return true;
  }
  if (!value->is_number()) {
    return false;
  }
  out = value->get<double>();
  return true;
}

bool JsonReader::readBool(std::string_view key, bool& out) const {
  const Json* value = member(key);
  if (!value) {
    return false;
  }
  if (value->is_boolean()) {
    out = value->get<bool>();
    return true;
  }
  if (value->is_number()) {
    // Comparing as a double keeps fractions true: 0.5 reads as true, while truncation would make
    // it 0.
    out = value->get<double>() != 0.0;
    return true;
  }
  return false;
}

bool JsonReader::readNumberOrNumericText(std::string_view key, int64_t& out) const {
  const Json* value = member(key);
  if (!value) {
    return false;
  }
  if (value->is_string()) {
    // Text counts as read whatever it holds, so a true result does not prove that it contained
    // digits.
    out = leadingInteger(value->get_ref<const std::string&>());
    return true;
  }
  return readInt64(key, out);
}

std::string dumpJson(const Json& value) {
  // An indent of -1 writes a single line, and invalid UTF-8 is replaced with U+FFFD where the
  // default handler would throw.
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace platform
