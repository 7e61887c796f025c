#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The fields of a /proc/PID/stat record that the project reads.
struct ProcStat {
  // Field 3: 'R', 'S', 'T' (stopped by a signal), 't' (by a debugger), 'Z' (zombie), ...
  char state = 0;
  // Field 22, in clock ticks since boot; 0 when the record ends before it.
  uint64_t start_time = 0;
};

// No value for a record without the parenthesised command name or without a state after it.
// The command name may itself hold spaces and parentheses: fields are counted from its last ')'.
std::optional<ProcStat> parseProcStat(std::string_view record);

// The arguments of a /proc/PID/cmdline record (NUL-terminated words), argument 0 first.
std::vector<std::string> splitCommandLine(std::string_view record);

// The file-creation mask a /proc/PID/status record names on its "Umask:" line; none without one.
std::optional<mode_t> umaskOfStatus(std::string_view record);

// A size a /proc/PID/status record names in kB on its `key` line ("VmRSS", "VmHWM"), in bytes;
// none without the line or a number on it.
std::optional<uint64_t> bytesOfStatus(std::string_view record, std::string_view key);

}  // namespace platform
