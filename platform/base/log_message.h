#pragma once

#include <cstdarg>
#include <string>
#include <string_view>

namespace platform {

// What one log call hands to the log thread: its text, or its printf format with copies of the
// arguments the format names, so that the caller's thread only copies and the log thread
// formats. renderLogCall() gives exactly what vsnprintf would have given at the call.

// How much of the line's preparation is still to be done on the log thread.
enum class LogStage : unsigned char {
  kFormat,  // format and arguments: format, then mask
  kText,    // the caller's text: mask
  kFinal,   // masked and cut already: write as it is
};

// Replaces `data` with the format and copies of its arguments (kFormat). A format this cannot
// carry (positional arguments, %n, %m, wide characters, locale grouping) is formatted at once
// instead (kText). `data` keeps its capacity, so that a thread's buffer is reused.
LogStage copyLogCall(std::string& data, const char* format, va_list args);

// The text the call would have printed (still to be masked unless the stage is kFinal).
std::string renderLogCall(LogStage stage, std::string_view data);

}  // namespace platform
