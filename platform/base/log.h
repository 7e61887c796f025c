#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

// Writes one line to the log sink: syslog by default, standard error when TRELLIS_LOG=stderr,
// or the capture sink installed by a test. Every line passes through the secret mask first, so a
// registered secret (a cookie) or a "userkey" value never reaches any sink. The caller's thread
// only copies the text (or logf's arguments) into a bounded queue; the log thread formats, masks
// and writes, in order, with the secrets registered when the line was logged. When the log
// cannot keep up, lines are dropped and the log says how many.
void logLine(std::string_view line);

// The text as a log line would carry it: secrets masked, line breaks flattened, cut to a size a
// log can hold. For diagnostics that go elsewhere than the log sink (standard output).
std::string sanitizeLogText(std::string_view text);

// printf-style form of logLine. "%@" of the design's log texts is written as "%s".
void logf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Replaces where lines go; an empty sink restores the default. Returns the previous sink. Lines
// logged before the call still go to the previous sink; the sink is called on the log thread.
using LogSink = std::function<void(const std::string& line)>;
LogSink setLogSink(LogSink sink);

// Waits until every line logged before the call has reached its sink (at most a few seconds).
void flushLog();

// What the queue of lines not yet written holds (a megabyte unless chosen), mapped whole from the
// first line: a program that logs a few lines an hour chooses less, before its first line and
// before it starts threads that log. False, and nothing changes, after that or below 4 KiB.
bool setLogQueueCapacity(size_t bytes);

}  // namespace platform

// "%s.%d" prefix of the design's function-and-line log lines.
#define PLATFORM_LOG_HERE(format, ...) \
  ::platform::logf("%s.%d " format, __func__, __LINE__ __VA_OPT__(, ) __VA_ARGS__)
