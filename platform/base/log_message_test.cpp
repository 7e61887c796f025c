/*
 * Checks that a log call split into copying now and rendering later gives the text that formatting
 * at once would give. messageOf runs the copying half, Copied::render the later half, and printed
 * supplies vsnprintf's own output as the reference. Tests that alter the arguments, the format or
 * errno after the call compare with fixed text instead.
 */
#include "platform/base/log_message.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace platform {
namespace {

struct Copied {
  LogStage stage;
  std::string data;
  std::string render() const { return renderLogCall(stage, data); }
};

Copied messageOf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  // The leftover text shows that copyLogCall replaces the buffer's content rather than appending
  // to it.
  Copied copied{LogStage::kText, "what an earlier call left"};
  copied.stage = copyLogCall(copied.data, format, args);
  va_end(args);
  return copied;
}

std::string printed(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list copy;
  // The measuring pass consumes its va_list, so it gets a copy and the printing pass still starts
  // at the first argument.
  va_copy(copy, args);
  std::string text(static_cast<size_t>(std::vsnprintf(nullptr, 0, format, copy)), '\0');
  va_end(copy);
  std::vsnprintf(text.data(), text.size() + 1, format, args);
  va_end(args);
  return text;
}

// The deferred line must be what printf prints at the call, conversion by conversion.
#define EXPECT_AS_PRINTF(...)                                          \
  do {                                                                 \
    const Copied message = messageOf(__VA_ARGS__);                     \
    EXPECT_EQ(message.stage, LogStage::kFormat) << #__VA_ARGS__;       \
    EXPECT_EQ(message.render(), printed(__VA_ARGS__)) << #__VA_ARGS__; \
  } while (false)

TEST(LogMessageTest, RendersEveryCarriedConversionAsPrintfDoes) {
  EXPECT_AS_PRINTF("plain text, no conversions");
  EXPECT_AS_PRINTF("%d|%5d|%-5d|%05d|%+d|% d|%i", -1, 2, 3, 4, 5, 6, 7);
  // The values overflow their lengths on purpose: 300 narrows to 44 (300 - 256) and 70000 to 4464
  // (70000 - 65536).
  EXPECT_AS_PRINTF("%hhd %hhu %hd %hu", 300, 300, 70000, 70000);
  EXPECT_AS_PRINTF("%ld %lu %lld %llu", -5L, 5UL, INT64_MIN, UINT64_MAX);
  EXPECT_AS_PRINTF("%zu %zd %jd %td", size_t{SIZE_MAX}, ssize_t{-3}, intmax_t{-9}, ptrdiff_t{-11});
  EXPECT_AS_PRINTF("%u %x %X %o %#x %#o %08x", -1, 255, 255, 8, 255, 8, 0xbeef);
  EXPECT_AS_PRINTF("%c%c|%3c|%-3c|", 'o', 'k', 'x', 'y');
  EXPECT_AS_PRINTF("%s|%10s|%-10s|%.3s|%10.2s", "text", "right", "left", "cutting", "ab");
  // A null text travels as a false flag without size or bytes; rendering hands snprintf a null
  // again, under the same precision.
  EXPECT_AS_PRINTF("%s|%.8s|%.3s", static_cast<const char*>(nullptr),
                   static_cast<const char*>(nullptr), static_cast<const char*>(nullptr));
  // Each '*' takes an int before its value. The width -6 means left-aligned in 6, so 3 prints as
  // "3" and five spaces.
  EXPECT_AS_PRINTF("%*d|%-*d|%*d|%.*d|%*.*d", 6, 1, 6, 2, -6, 3, 4, 5, 7, 3, 6);
  // A negative '*' precision counts as none given: 2.5 prints as 2.500000.
  EXPECT_AS_PRINTF("%.*f|%.*f|%*.*s", 2, 3.14159, -1, 2.5, 8, 3, "precision");
  EXPECT_AS_PRINTF("%f %.2f %e %E %g %G %a %lf", 1.5, 2.345, 12345.678, 0.00012, 1e20, 1e-9, 1.0,
                   3.25);
  EXPECT_AS_PRINTF("%Lf %.3Le", 2.5L, 1234.5L);
  EXPECT_AS_PRINTF("%p %p", static_cast<void*>(nullptr), static_cast<void*>(&errno));
  EXPECT_AS_PRINTF("100%% of %s%%", "it");
  // The 5000-character temporary is gone before render() runs, so the text must come from the
  // copied bytes.
  EXPECT_AS_PRINTF("%s.%d %s", "function", 42, std::string(5000, 'w').c_str());
}

TEST(LogMessageTest, CopiesTheArgumentsAndTheFormatAtTheCall) {
  char value[] = "before";
  char format[] = "value %s, number %d";
  const Copied message = messageOf(format, value, 7);
  std::strcpy(value, "after!");
  std::strcpy(format, "changed %s %d");
  EXPECT_EQ(message.render(), "value before, number 7");
}

// A format is read once per address and text: one buffer that holds a different format at each
// call, and more formats than any program has, still give what printf gives.
TEST(LogMessageTest, AFormatBufferReusedOrFormatsWithoutNumberStillRenderAsPrintf) {
  char format[32];
  std::snprintf(format, sizeof format, "%s", "[%d]");
  EXPECT_AS_PRINTF(format, 5);
  std::snprintf(format, sizeof format, "%s", "[%s|%x]");
  EXPECT_AS_PRINTF(format, "text", 255u);
  // Same address, third text: a plan matched by address alone would be the wrong one. Positional
  // arguments are formatted at the call, so the macro, which demands kFormat, does not fit here.
  std::snprintf(format, sizeof format, "%s", "%2$s %1$s");
  EXPECT_EQ(messageOf(format, "b", "a").render(), "a b");
  std::vector<std::string> formats;
  // The plan table has 1024 slots, so at least 3976 of these formats find no room and use a plan
  // made for the one call.
  for (int i = 0; i < 5000; ++i) {
    formats.push_back("line " + std::to_string(i) + " %d %s");
  }
  for (const std::string& each : formats) {
    EXPECT_AS_PRINTF(each.c_str(), 42, "end");
  }
}

// "%.*s" of a view that is not NUL-terminated: only the named bytes are read.
TEST(LogMessageTest, APrecisionBoundsWhatIsReadOfAText) {
  const char unterminated[4] = {'a', 'b', 'c', 'd'};
  const Copied message = messageOf("[%.*s] [%.2s]", 3, unterminated, unterminated);
  EXPECT_EQ(message.render(), "[abc] [ab]");
}

// What cannot be carried (arguments by position, errno's text, a dangling '%') is printed at
// the call, so the line is still the same.
TEST(LogMessageTest, FormatsWhatItCannotCarryAtTheCall) {
  errno = ENOENT;
  const Copied message = messageOf("%2$s %1$s / %m", "world", "hello");
  // Clearing errno before rendering proves that %m was resolved during the call.
  errno = 0;
  EXPECT_EQ(message.stage, LogStage::kText);
  EXPECT_EQ(message.render(), std::string("hello world / ") + std::strerror(ENOENT));
  // The grouping flag is not among the flags the parser accepts, so it is taken for an unknown
  // conversion letter.
  EXPECT_EQ(messageOf("%'d", 1234567).stage, LogStage::kText);
  EXPECT_EQ(messageOf("%ls", L"wide").render(), "wide");
  EXPECT_EQ(messageOf("trailing %").stage, LogStage::kText);
}

}  // namespace
}  // namespace platform
