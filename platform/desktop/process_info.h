#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// What /proc tells about one process of the user.
struct ProcessInfo {
  int pid = 0;
  // The running program, symbolic links resolved.
  std::string executable;
  // The command line as started, argument 0 first.
  std::vector<std::string> arguments;
  // Start time in clock ticks since boot: with the pid and the program, it tells a reused pid
  // apart from the process seen before.
  uint64_t start_time = 0;
};

// No value when the process is gone, belongs to another user or is a kernel thread.
std::optional<ProcessInfo> readProcessInfo(int pid);

// The start time alone (cheap); 0 when the process is gone or has ended as a zombie.
uint64_t processStartTime(int pid);

// The running program alone; empty when the process is gone or not the user's.
std::string processExecutable(int pid);

// Every process id of /proc that belongs to the user.
std::vector<int> userProcessIds();

}  // namespace platform
