/*
 * Turns an event into text first, then writes and flushes the line under one process-wide lock.
 */
#include "tools/service/event_output.h"

#include <cstdio>
#include <mutex>
#include <string>

void printEvent(const nlohmann::ordered_json& event) {
  static std::mutex mutex;
  // Replaces invalid UTF-8, on which dump would otherwise throw.
  const std::string text = event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  std::lock_guard lock(mutex);
  std::fprintf(stdout, "%s\n", text.c_str());
  std::fflush(stdout);
}
