/*
 * Turns results, callbacks and errors into JSON objects that all pass through printLine, where a
 * mutex keeps lines from different threads whole.
 */
#include "tools/host/output.h"

#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>

namespace output {
namespace {

std::mutex& outputMutex() {
  static std::mutex mutex;
  return mutex;
}

}  // namespace

void printLine(const nlohmann::ordered_json& line) {
  // Bytes that are not valid UTF-8 become replacement characters; the default handler would throw.
  const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  std::lock_guard lock(outputMutex());
  std::fprintf(stdout, "%s\n", text.c_str());
  // Flushed per line, so a reader on a pipe sees it at once.
  std::fflush(stdout);
}

void printCallback(const char* library,
                   int command,
                   const char* data,
                   int length,
                   const void* user_data) {
  std::string text;
  // Null data or a length of zero or less prints as "".
  if (data && length > 0) {
    text.assign(data, static_cast<size_t>(length));
  }
  printLine({{"library", library},
             {"command", command},
             {"data", text},
             {"user_data", reinterpret_cast<uintptr_t>(user_data)}});
}

void printResult(const char* library, const char* function, const nlohmann::ordered_json& result) {
  printLine({{"library", library}, {"function", function}, {"result", result}});
}

void printError(const std::string& message) {
  printLine({{"error", message}});
}

}  // namespace output
