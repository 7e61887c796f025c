#include "platform/base/log.h"

#include <cstdarg>
#include <cstdlib>

#include "platform/base/log_destination.h"
#include "platform/base/log_message.h"
#include "platform/base/log_text.h"
#include "platform/base/log_writer.h"
#include "platform/base/secret_mask.h"

namespace platform {
namespace {

// A call whose copied arguments hold more than this is prepared at once, as it always was: the
// line it gives is cut to a few KiB, and the queue should hold lines, not whole documents.
constexpr size_t kLargestDeferredBytes = 64 * 1024;

bool loggingOff() {
  static const bool off = loggingIsOff(std::getenv("TRELLIS_LOG"));
  return off;
}

// Each thread copies its calls into a buffer of its own, kept between calls: logging does not
// allocate once it has grown (a huge call's buffer is given back). A thread's buffer is
// destroyed with its last destructors, and the process's first thread may still log after
// that (at exit): from then on a call uses a buffer of its own.
thread_local bool buffer_gone = false;
struct ThreadBuffer {
  std::string text;
  ~ThreadBuffer() { buffer_gone = true; }
};
thread_local ThreadBuffer thread_buffer;

void queue(LogStage stage, std::string_view data) {
  if (data.size() > kLargestDeferredBytes) {
    const std::string line = logTextOf(renderLogCall(stage, data), *currentSecrets());
    LogWriter::instance().write(LogStage::kFinal, line);
    return;
  }
  LogWriter::instance().write(stage, data);
}

}  // namespace

std::string sanitizeLogText(std::string_view text) {
  return logTextOf(text, *currentSecrets());
}

void logLine(std::string_view line) {
  if (loggingOff()) {
    return;
  }
  queue(LogStage::kText, line);
}

void logf(const char* format, ...) {
  if (!format || loggingOff()) {
    return;
  }
  std::string own;
  std::string& copied = buffer_gone ? own : thread_buffer.text;
  va_list args;
  va_start(args, format);
  const LogStage stage = copyLogCall(copied, format, args);
  va_end(args);
  queue(stage, copied);
  if (copied.capacity() > kLargestDeferredBytes) {
    std::string().swap(copied);
  }
}

LogSink setLogSink(LogSink sink) {
  return LogWriter::instance().setSink(std::move(sink));
}

void flushLog() {
  LogWriter::instance().flush();
}

bool setLogQueueCapacity(size_t bytes) {
  return LogWriter::setQueueCapacity(bytes);
}

}  // namespace platform
