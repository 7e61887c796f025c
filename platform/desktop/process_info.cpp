/*
 * Reads facts about processes from /proc: owner, start time, executable and command line. Each
 * fact is a separate read, and the process may end between any two of them, so every helper turns
 * a failed read into an empty result. readProcessInfo combines the helpers, while userProcessIds
 * shares only the ownership check.
 */
#include "platform/desktop/process_info.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

#include "platform/base/files.h"
#include "platform/base/proc_records.h"

namespace platform {
namespace {

std::string procPath(int pid, const char* entry) {
  return "/proc/" + std::to_string(pid) + "/" + entry;
}

bool ownedByUser(int pid) {
  struct stat info {};
  return stat(("/proc/" + std::to_string(pid)).c_str(), &info) == 0 && info.st_uid == getuid();
}

}  // namespace

uint64_t processStartTime(int pid) {
  const auto stat_text = readFile(procPath(pid, "stat"));
  if (!stat_text) {
    return 0;
  }
  const std::optional<ProcStat> stat = parseProcStat(*stat_text);
  if (!stat || stat->state == 'Z' || stat->state == 'X') {
    return 0;  // a zombie has ended already; only its parent has not looked yet
  }
  return stat->start_time;
}

std::string processExecutable(int pid) {
  char target[4096];
  // readlink adds no terminating zero, so the string below is built from the returned length.
  const ssize_t length = readlink(procPath(pid, "exe").c_str(), target, sizeof(target) - 1);
  if (length <= 0) {
    return {};  // gone, another user's, or a kernel thread
  }
  std::string executable(target, static_cast<size_t>(length));
  // Linux appends this mark once the running file is unlinked, as in an upgrade: "/usr/bin/foo
  // (deleted)" becomes "/usr/bin/foo" and still compares equal to the installed path.
  constexpr std::string_view kDeleted = " (deleted)";
  if (executable.size() > kDeleted.size() &&
      executable.compare(executable.size() - kDeleted.size(), kDeleted.size(), kDeleted) == 0) {
    executable.resize(executable.size() - kDeleted.size());
  }
  return executable;
}

std::optional<ProcessInfo> readProcessInfo(int pid) {
  if (!ownedByUser(pid)) {
    return std::nullopt;
  }
  ProcessInfo info;
  info.pid = pid;
  info.executable = processExecutable(pid);
  if (info.executable.empty()) {
    return std::nullopt;
  }
  const auto command_line = readFile(procPath(pid, "cmdline"));
  if (!command_line) {
    return std::nullopt;
  }
  info.arguments = splitCommandLine(*command_line);
  // Can still be 0 here if the process ended after the reads above.
  info.start_time = processStartTime(pid);
  return info;
}

std::vector<int> userProcessIds() {
  std::vector<int> pids;
  DIR* proc = opendir("/proc");
  if (!proc) {
    return pids;
  }
  while (const dirent* entry = readdir(proc)) {
    char* end = nullptr;
    const long pid = std::strtol(entry->d_name, &end, 10);
    // The whole name must be a number: "42" passes, while "self" stops strtol at its first letter.
    if (end && *end == '\0' && pid > 0 && ownedByUser(static_cast<int>(pid))) {
      pids.push_back(static_cast<int>(pid));
    }
  }
  closedir(proc);
  return pids;
}

}  // namespace platform
