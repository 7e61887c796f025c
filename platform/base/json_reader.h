#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform {

using Json = nlohmann::json;

// Deepest nesting accepted from outside input; deeper documents are refused before parsing.
inline constexpr int kMaxJsonDepth = 256;

// Parses outside JSON text: bare scalars accepted at the top level, UTF-8 checked, nesting
// limited to kMaxJsonDepth. Returns no value on any failure; never throws.
std::optional<Json> parseJson(std::string_view text);

// Readers of one object's members, with the value conventions used throughout the system:
// a missing key or a value of another kind leaves the target untouched ("kept when missing").
// Numbers are JSON numbers; booleans count as the numbers 1 and 0 where numbers are read.
class JsonReader {
 public:
  // `value` need not be an object: a non-object yields no members.
  explicit JsonReader(const Json& value) : value_(value) {}

  const Json* member(std::string_view key) const;

  // Text member.
  bool readString(std::string_view key, std::string& out) const;
  // Number (or boolean) member, fraction truncated toward zero, saturated to the target range.
  bool readInt32(std::string_view key, int32_t& out) const;
  bool readInt64(std::string_view key, int64_t& out) const;
  bool readDouble(std::string_view key, double& out) const;
  // Boolean member, or a number: non-zero is true.
  bool readBool(std::string_view key, bool& out) const;
  // Number, or text read by its leading decimal integer (see leadingInteger).
  bool readNumberOrNumericText(std::string_view key, int64_t& out) const;

 private:
  const Json& value_;
};

// Number or boolean as a 64-bit integer (truncation toward zero, saturation); no value otherwise.
std::optional<int64_t> jsonToInt64(const Json& value);

// Serialises without throwing: invalid UTF-8 inside strings is replaced.
std::string dumpJson(const Json& value);

}  // namespace platform
