#include "platform/base/log.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <shared_mutex>
#include <vector>

#include "platform/base/log_writer.h"
#include "platform/base/secret_mask.h"

namespace platform {
namespace {

// Read by every line, written only when a test installs a capture.
std::shared_mutex& sinkMutex() {
  static std::shared_mutex mutex;
  return mutex;
}

LogSink& currentSink() {
  static LogSink sink;
  return sink;
}

}  // namespace

// Longest line written; a longer event is cut so that one huge value cannot flood the log.
constexpr size_t kMaxLineBytes = 16 * 1024;

std::string sanitizeLogText(std::string_view text) {
  // Masked before it is cut, so that a cut can never leave part of a secret readable.
  std::string masked = maskSecrets(text);
  if (masked.size() > kMaxLineBytes) {
    masked.resize(kMaxLineBytes);
    masked += " ...(cut)";
  }
  // One event is one line: embedded line breaks would let a value forge further entries.
  for (char& c : masked) {
    if (c == '\n' || c == '\r') {
      c = ' ';
    }
  }
  return masked;
}

void logLine(std::string_view line) {
  const std::string masked = sanitizeLogText(line);
  std::shared_lock lock(sinkMutex());
  if (currentSink()) {
    // Installed sinks (test captures) see each line at once, in the caller's thread.
    currentSink()(masked);
  } else {
    LogWriter::instance().write(masked);
  }
}

void logf(const char* format, ...) {
  if (!format) {
    return;
  }
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  const int needed = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (needed < 0) {
    va_end(args);
    return;
  }
  std::vector<char> buffer(static_cast<size_t>(needed) + 1);
  std::vsnprintf(buffer.data(), buffer.size(), format, args);
  va_end(args);
  logLine(std::string_view(buffer.data(), static_cast<size_t>(needed)));
}

LogSink setLogSink(LogSink sink) {
  std::lock_guard lock(sinkMutex());
  LogSink previous = std::move(currentSink());
  currentSink() = std::move(sink);
  return previous;
}

}  // namespace platform
