#pragma once

// A size a /proc/PID/status file names ("VmRSS", "VmHWM"), in MiB; -1 when the file or the line
// is not there.

#include <string>
#include <string_view>

#include "platform/base/files.h"
#include "platform/base/proc_records.h"

namespace bench {

inline double statusMiB(const std::string& status_path, std::string_view key) {
  const auto bytes = platform::bytesOfStatus(platform::readFile(status_path).value_or(""), key);
  return bytes ? static_cast<double>(*bytes) / (1024.0 * 1024.0) : -1.0;
}

}  // namespace bench
