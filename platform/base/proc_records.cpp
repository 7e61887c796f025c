/*
 * Turns the text of per-process records, passed in by the caller, into typed values; nothing here
 * opens a file or keeps state. The stat and command-line records are cut up by position, while
 * both status readers share one line lookup and then apply their own number rules. A stat or
 * status record that lacks what is asked for gives no value.
 */
#include "platform/base/proc_records.h"

#include <charconv>

namespace platform {

std::optional<ProcStat> parseProcStat(std::string_view record) {
  const size_t close = record.rfind(')');
  if (close == std::string_view::npos) {
    return std::nullopt;
  }
  // Fields from the state on (field 3), at most as far as the start time (field 22).
  std::vector<std::string_view> fields;
  std::string_view rest = record.substr(close + 1);
  // The state, field 3, lands at index 0, so twenty fields reach field 22 at index 19.
  while (fields.size() < 20) {
    const size_t begin = rest.find_first_not_of(' ');
    if (begin == std::string_view::npos) {
      break;
    }
    rest.remove_prefix(begin);
    const size_t end = std::min(rest.find(' '), rest.size());
    fields.push_back(rest.substr(0, end));
    rest.remove_prefix(end);
  }
  if (fields.empty() || fields[0].size() != 1) {
    return std::nullopt;
  }
  ProcStat stat;
  stat.state = fields[0][0];
  if (fields.size() == 20) {
    const std::string_view start = fields[19];
    uint64_t value = 0;
    const auto [end, error] = std::from_chars(start.data(), start.data() + start.size(), value);
    // The whole field must be digits: "12ab" parses as 12 but stops at 'a', so the start time
    // stays 0.
    stat.start_time = error == std::errc() && end == start.data() + start.size() ? value : 0;
  }
  return stat;
}

std::vector<std::string> splitCommandLine(std::string_view record) {
  std::vector<std::string> arguments;
  size_t start = 0;
  while (start < record.size()) {
    // A NUL ends a word, so "a\0" gives one word and "a\0\0" adds an empty one.
    const size_t end = std::min(record.find('\0', start), record.size());
    arguments.emplace_back(record.substr(start, end - start));
    start = end + 1;
  }
  return arguments;
}

namespace {

// The value of a status record's "key:" line without its leading blanks; none without the line.
std::optional<std::string_view> statusValue(std::string_view record, std::string_view key) {
  size_t line = 0;
  while (line < record.size()) {
    const size_t end = std::min(record.find('\n', line), record.size());
    std::string_view text = record.substr(line, end - line);
    // The colon test keeps "VmRSS" from matching a "VmRSSX:" line; the size test makes that index
    // valid.
    if (text.size() > key.size() && text.substr(0, key.size()) == key && text[key.size()] == ':') {
      text.remove_prefix(key.size() + 1);
      // A value of blanks only becomes an empty view, which both number parsers reject.
      text.remove_prefix(std::min(text.find_first_not_of(" \t"), text.size()));
      return text;
    }
    line = end + 1;
  }
  return std::nullopt;
}

}  // namespace

std::optional<mode_t> umaskOfStatus(std::string_view record) {
  const std::optional<std::string_view> text = statusValue(record, "Umask");
  if (!text) {
    return std::nullopt;
  }
  unsigned value = 0;
  const auto [stop, error] = std::from_chars(text->data(), text->data() + text->size(), value, 8);
  // "09" stops at the 9 and is refused, as is 1777, which exceeds 0777.
  if (error != std::errc() || stop != text->data() + text->size() || value > 0777) {
    return std::nullopt;
  }
  return static_cast<mode_t>(value);
}

std::optional<uint64_t> bytesOfStatus(std::string_view record, std::string_view key) {
  const std::optional<std::string_view> text = statusValue(record, key);
  uint64_t kibibytes = 0;
  // Only the error code counts here, so parsing may stop before " kB": "1024 kB" gives 1048576.
  if (!text ||
      std::from_chars(text->data(), text->data() + text->size(), kibibytes).ec != std::errc()) {
    return std::nullopt;
  }
  return kibibytes * 1024;
}

}  // namespace platform
