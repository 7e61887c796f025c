#include "platform/base/log_message.h"

#include <sys/types.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <type_traits>
#include <vector>

namespace platform {
namespace {

// One printf conversion: "%-8.*lld" is the prefix "%-8.*", the length "ll" and the letter 'd'.
struct Conversion {
  enum class Kind { kPercent, kSigned, kUnsigned, kChar, kString, kPointer, kDouble, kLongDouble };
  // The integer lengths by the type va_arg must read ("q" is "ll", "Z" is "z").
  enum class Width { kInt, kChar, kShort, kLong, kLongLong, kIntmax, kSize, kPtrdiff };
  Kind kind = Kind::kPercent;
  std::string_view prefix;  // '%', flags, width and precision as written
  char letter = '%';
  int stars = 0;  // '*' widths and precisions, each an int argument before the value
  bool star_precision = false;
  int precision = -1;       // a written precision; -1 when none or given by '*'
  std::string_view length;  // "", "hh", "h", "l", "ll", "q", "j", "z", "Z", "t", "L"
  Width width = Width::kInt;
  size_t end = 0;  // one past the letter
};

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

size_t skipDigits(std::string_view format, size_t at) {
  while (at < format.size() && isDigit(format[at])) {
    ++at;
  }
  return at;
}

// A '*' or digits followed by '$' names an argument by position, which is not carried.
bool positional(std::string_view format, size_t at) {
  const size_t digits_end = skipDigits(format, at);
  return digits_end > at && digits_end < format.size() && format[digits_end] == '$';
}

std::optional<Conversion::Kind> kindOf(char letter, std::string_view length) {
  using Kind = Conversion::Kind;
  const bool integer_length = length != "L";
  switch (letter) {
    case 'd':
    case 'i':
      return integer_length ? std::optional(Kind::kSigned) : std::nullopt;
    case 'o':
    case 'u':
    case 'x':
    case 'X':
      return integer_length ? std::optional(Kind::kUnsigned) : std::nullopt;
    case 'c':
      return length.empty() ? std::optional(Kind::kChar) : std::nullopt;  // "%lc" is wide
    case 's':
      return length.empty() ? std::optional(Kind::kString) : std::nullopt;
    case 'p':
      return length.empty() ? std::optional(Kind::kPointer) : std::nullopt;
    case 'f':
    case 'F':
    case 'e':
    case 'E':
    case 'g':
    case 'G':
    case 'a':
    case 'A':
      if (length.empty() || length == "l") {
        return Kind::kDouble;
      }
      return length == "L" ? std::optional(Kind::kLongDouble) : std::nullopt;
    default:
      return std::nullopt;  // %n writes through a pointer, %m reads errno now
  }
}

Conversion::Width widthOf(std::string_view length) {
  using Width = Conversion::Width;
  if (length == "hh") {
    return Width::kChar;
  }
  if (length == "h") {
    return Width::kShort;
  }
  if (length == "l") {
    return Width::kLong;
  }
  if (length == "ll" || length == "q") {
    return Width::kLongLong;
  }
  if (length == "j") {
    return Width::kIntmax;
  }
  if (length == "z" || length == "Z") {
    return Width::kSize;
  }
  return length == "t" ? Width::kPtrdiff : Width::kInt;
}

// The conversion that starts at format[at] == '%', or nothing when it is one this class does
// not carry.
std::optional<Conversion> parseConversion(std::string_view format, size_t at) {
  Conversion conversion;
  size_t i = at + 1;
  if (i < format.size() && format[i] == '%') {
    conversion.prefix = format.substr(at, 1);
    conversion.end = i + 1;
    return conversion;
  }
  if (positional(format, i)) {
    return std::nullopt;
  }
  while (i < format.size() && std::strchr("-+ #0", format[i]) && format[i] != '\0') {
    ++i;
  }
  if (i < format.size() && format[i] == '*') {
    if (positional(format, i + 1)) {
      return std::nullopt;
    }
    ++conversion.stars;
    ++i;
  } else {
    i = skipDigits(format, i);
  }
  if (i < format.size() && format[i] == '.') {
    ++i;
    if (i < format.size() && format[i] == '*') {
      if (positional(format, i + 1)) {
        return std::nullopt;
      }
      ++conversion.stars;
      conversion.star_precision = true;
      ++i;
    } else {
      const size_t digits_end = skipDigits(format, i);
      conversion.precision = 0;
      for (size_t d = i; d < digits_end; ++d) {
        conversion.precision = conversion.precision * 10 + (format[d] - '0');
        if (conversion.precision > 1 << 20) {
          return std::nullopt;  // beyond any line; left to vsnprintf
        }
      }
      i = digits_end;
    }
  }
  conversion.prefix = format.substr(at, i - at);
  const size_t length_begin = i;
  while (i < format.size() && std::strchr("hlqjzZtL", format[i]) && format[i] != '\0' &&
         i - length_begin < 2) {
    ++i;
  }
  conversion.length = format.substr(length_begin, i - length_begin);
  static constexpr std::string_view kLengths[] = {"",  "hh", "h", "l", "ll", "q",
                                                  "j", "z",  "Z", "t", "L"};
  if (std::find(std::begin(kLengths), std::end(kLengths), conversion.length) ==
          std::end(kLengths) ||
      i >= format.size()) {
    return std::nullopt;
  }
  conversion.width = widthOf(conversion.length);
  conversion.letter = format[i];
  const auto kind = kindOf(conversion.letter, conversion.length);
  if (!kind) {
    return std::nullopt;
  }
  conversion.kind = *kind;
  conversion.end = i + 1;
  return conversion;
}

template <typename T>
void put(std::string& data, T value) {
  data.append(reinterpret_cast<const char*>(&value), sizeof value);
}

template <typename T>
T next(va_list& args) {
  return va_arg(args, T);
}

template <typename Int, typename Signed, typename Unsigned>
using Pick = std::conditional_t<std::is_unsigned_v<Int>, Unsigned, Signed>;

// Integers travel as 64 bits (Int is int64_t or uint64_t), narrowed first as the length
// modifier would narrow them, so that the log thread prints every one with "ll".
template <typename Int>
Int takeInteger(Conversion::Width width, va_list& args) {
  using Width = Conversion::Width;
  switch (width) {
    case Width::kChar:
      return static_cast<Pick<Int, signed char, unsigned char>>(
          next<Pick<Int, int, unsigned>>(args));
    case Width::kShort:
      return static_cast<Pick<Int, short, unsigned short>>(next<Pick<Int, int, unsigned>>(args));
    case Width::kLong:
      return next<Pick<Int, long, unsigned long>>(args);
    case Width::kLongLong:
      return next<Pick<Int, long long, unsigned long long>>(args);
    case Width::kIntmax:
      return next<Pick<Int, intmax_t, uintmax_t>>(args);
    case Width::kSize:
      return next<Pick<Int, ssize_t, size_t>>(args);
    case Width::kPtrdiff:
      return static_cast<Int>(va_arg(args, ptrdiff_t));
    case Width::kInt:
      break;
  }
  return next<Pick<Int, int, unsigned>>(args);
}

// Appends the copies of one conversion's arguments: its '*' values, then its value.
void copyArguments(const Conversion& conversion, va_list& args, std::string& data) {
  int precision = conversion.precision;
  for (int star = 0; star < conversion.stars; ++star) {
    const int value = va_arg(args, int);
    put(data, value);
    if (conversion.star_precision && star == conversion.stars - 1) {
      precision = value;
    }
  }
  using Kind = Conversion::Kind;
  switch (conversion.kind) {
    case Kind::kPercent:
      return;
    case Kind::kSigned:
      put(data, takeInteger<int64_t>(conversion.width, args));
      return;
    case Kind::kUnsigned:
      put(data, takeInteger<uint64_t>(conversion.width, args));
      return;
    case Kind::kChar:
      put(data, va_arg(args, int));
      return;
    case Kind::kPointer:
      put(data, va_arg(args, void*));
      return;
    case Kind::kDouble:
      put(data, va_arg(args, double));
      return;
    case Kind::kLongDouble:
      put(data, va_arg(args, long double));
      return;
    case Kind::kString: {
      const char* text = va_arg(args, const char*);
      put(data, text != nullptr);
      if (!text) {
        return;
      }
      // A precision bounds what is read: the text need not end within it ("%.*s" of a view).
      const size_t size =
          precision >= 0 ? strnlen(text, static_cast<size_t>(precision)) : std::strlen(text);
      put(data, size);
      data.append(text, size);
      return;
    }
  }
}

// Reads back what put() wrote, in the same order.
class ArgumentReader {
 public:
  explicit ArgumentReader(std::string_view data) : data_(data) {}

  template <typename T>
  T take() {
    T value{};
    std::memcpy(&value, data_.data() + at_, sizeof value);
    at_ += sizeof value;
    return value;
  }

  std::string_view takeText(size_t size) {
    const std::string_view text = data_.substr(at_, size);
    at_ += size;
    return text;
  }

 private:
  std::string_view data_;
  size_t at_ = 0;
};

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
// Appends one conversion of `value`, its '*' arguments first, as snprintf prints it.
template <typename T>
void appendFormatted(std::string& out,
                     const std::string& spec,
                     const int* stars,
                     int count,
                     T value) {
  const size_t at = out.size();
  auto print = [&](size_t room) {
    char* to = out.data() + at;
    switch (count) {
      case 0:
        return std::snprintf(to, room, spec.c_str(), value);
      case 1:
        return std::snprintf(to, room, spec.c_str(), stars[0], value);
      default:
        return std::snprintf(to, room, spec.c_str(), stars[0], stars[1], value);
    }
  };
  constexpr size_t kGuess = 64;
  out.resize(at + kGuess);
  int written = print(kGuess + 1);
  if (written > static_cast<int>(kGuess)) {
    out.resize(at + static_cast<size_t>(written));
    written = print(static_cast<size_t>(written) + 1);
  }
  out.resize(at + static_cast<size_t>(written < 0 ? 0 : written));
}
#pragma GCC diagnostic pop

void renderConversion(const Conversion& conversion, ArgumentReader& reader, std::string& out) {
  using Kind = Conversion::Kind;
  if (conversion.kind == Kind::kPercent) {
    out.push_back('%');
    return;
  }
  int stars[2] = {0, 0};
  for (int star = 0; star < conversion.stars; ++star) {
    stars[star] = reader.take<int>();
  }
  std::string spec(conversion.prefix);
  switch (conversion.kind) {
    case Kind::kSigned:
    case Kind::kUnsigned:
      spec += "ll";
      spec += conversion.letter;
      if (conversion.kind == Kind::kSigned) {
        appendFormatted(out, spec, stars, conversion.stars, reader.take<long long>());
      } else {
        appendFormatted(out, spec, stars, conversion.stars, reader.take<unsigned long long>());
      }
      return;
    case Kind::kLongDouble:
      spec += 'L';
      spec += conversion.letter;
      appendFormatted(out, spec, stars, conversion.stars, reader.take<long double>());
      return;
    default:
      break;
  }
  spec += conversion.letter;
  switch (conversion.kind) {
    case Kind::kChar:
      appendFormatted(out, spec, stars, conversion.stars, reader.take<int>());
      return;
    case Kind::kPointer:
      appendFormatted(out, spec, stars, conversion.stars, reader.take<void*>());
      return;
    case Kind::kDouble:
      appendFormatted(out, spec, stars, conversion.stars, reader.take<double>());
      return;
    case Kind::kString: {
      if (!reader.take<bool>()) {
        appendFormatted(out, spec, stars, conversion.stars, static_cast<const char*>(nullptr));
        return;
      }
      const std::string_view text = reader.takeText(reader.take<size_t>());
      if (conversion.prefix == "%") {
        out.append(text);  // the common "%s": nothing to pad or cut
        return;
      }
      appendFormatted(out, spec, stars, conversion.stars, std::string(text).c_str());
      return;
    }
    default:
      return;
  }
}

// Calls `literal(text)` for each run of plain text and `conversion(c)` for each conversion, in
// order; returns false at the first conversion that is not carried.
template <typename Literal, typename OnConversion>
bool walkFormat(std::string_view format, Literal&& literal, OnConversion&& conversion) {
  size_t at = 0;
  while (at < format.size()) {
    const size_t percent = format.find('%', at);
    if (percent != at) {
      literal(format.substr(at, percent == std::string_view::npos ? format.npos : percent - at));
      if (percent == std::string_view::npos) {
        return true;
      }
    }
    const auto parsed = parseConversion(format, percent);
    if (!parsed) {
      return false;
    }
    conversion(*parsed);
    at = parsed->end;
  }
  return true;
}

// The conversions of one format, parsed once: a thread that logs copies a call's arguments by
// this list instead of reading its format again.
struct FormatPlan {
  FormatPlan(const char* format_address, std::string_view text)
      : format(format_address), pattern(text) {
    carried = walkFormat(
        pattern, [](std::string_view) {},
        [&](const Conversion& conversion) {
          if (conversion.kind != Conversion::Kind::kPercent) {
            conversions.push_back(conversion);
          }
        });
  }
  FormatPlan(const FormatPlan&) = delete;
  FormatPlan& operator=(const FormatPlan&) = delete;

  const char* const format;
  const std::string pattern;
  bool carried = true;                  // false: the format holds a conversion not carried
  std::vector<Conversion> conversions;  // their views point into `pattern`
};

// Formats are literals nearly always: their plans are kept by address, checked against the
// text, in a table as large as a program's formats are many, and never freed.
class FormatPlans {
 public:
  static FormatPlans& instance() {
    static auto* plans = new FormatPlans;
    return *plans;
  }

  // The plan of `format`, whose text is `pattern`; one that finds no room is made in `spare`.
  const FormatPlan& find(const char* format,
                         std::string_view pattern,
                         std::optional<FormatPlan>& spare) {
    const uint64_t hash = (reinterpret_cast<uintptr_t>(format) >> 3) * 0x9E3779B97F4A7C15ULL;
    const size_t start = static_cast<size_t>(hash >> (64 - kSlotBits));
    for (size_t probe = 0; probe < kProbes; ++probe) {
      std::atomic<const FormatPlan*>& slot = slots_[(start + probe) % kSlots];
      const FormatPlan* plan = slot.load(std::memory_order_acquire);
      if (!plan) {
        auto* made = new FormatPlan(format, pattern);
        if (slot.compare_exchange_strong(plan, made, std::memory_order_acq_rel)) {
          return *made;
        }
        delete made;  // another thread filled the slot first: its plan is looked at instead
      }
      if (plan->format == format && plan->pattern == pattern) {
        return *plan;
      }
    }
    return spare.emplace(format, pattern);
  }

 private:
  static constexpr int kSlotBits = 10;
  static constexpr size_t kSlots = size_t{1} << kSlotBits;
  static constexpr size_t kProbes = 16;
  std::atomic<const FormatPlan*> slots_[kSlots] = {};
};

}  // namespace

LogStage copyLogCall(std::string& data, const char* format, va_list args) {
  const std::string_view pattern(format);
  std::optional<FormatPlan> spare;
  const FormatPlan& plan = FormatPlans::instance().find(format, pattern, spare);
  if (plan.carried) {
    data.assign(pattern);
    data.push_back('\0');
    va_list copy;
    va_copy(copy, args);
    for (const Conversion& conversion : plan.conversions) {
      copyArguments(conversion, copy, data);
    }
    va_end(copy);
    return LogStage::kFormat;
  }
  // Formatted here, as the call would always have been.
  va_list again;
  va_copy(again, args);
  const int needed = std::vsnprintf(nullptr, 0, format, again);
  va_end(again);
  data.assign(needed > 0 ? static_cast<size_t>(needed) : 0, '\0');
  if (needed > 0) {
    std::vsnprintf(data.data(), data.size() + 1, format, args);
  }
  return LogStage::kText;
}

std::string renderLogCall(LogStage stage, std::string_view data) {
  if (stage != LogStage::kFormat) {
    return std::string(data);
  }
  const size_t nul = data.find('\0');
  const std::string_view pattern = data.substr(0, nul);
  ArgumentReader reader(data.substr(nul + 1));
  std::string out;
  out.reserve(data.size());
  walkFormat(
      pattern, [&](std::string_view text) { out.append(text); },
      [&](const Conversion& conversion) { renderConversion(conversion, reader, out); });
  return out;
}

}  // namespace platform
