#include "platform/x11/grab_watchdog.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <thread>

#include "platform/base/log.h"
#include "platform/base/proc_records.h"

extern char** environ;

namespace platform {
namespace {

// Each look wakes the watchdog for the agent's whole life, so they are few: the pointer waits for
// a stopped agent 200 to 300 ms.
constexpr auto kLookInterval = std::chrono::milliseconds(100);
// Stopped at this many looks in a row, at least 200 ms: no stall of a running process lasts so
// long in the stopped state.
constexpr int kStoppedLooks = 3;

// The watched process's /proc record, opened once. It is read ten times a second for the
// agent's whole life, so a look is one read into a buffer: no path lookup, no allocation. The
// open record also never names another process that is given the number later.
class ProcessStateRecord {
 public:
  explicit ProcessStateRecord(pid_t pid)
      : fd_(open(("/proc/" + std::to_string(pid) + "/stat").c_str(), O_RDONLY | O_CLOEXEC)) {}
  ~ProcessStateRecord() {
    if (fd_ >= 0) {
      close(fd_);
    }
  }
  ProcessStateRecord(const ProcessStateRecord&) = delete;
  ProcessStateRecord& operator=(const ProcessStateRecord&) = delete;

  // 'T' (stopped by a signal), 't' (stopped by a debugger), ...; 0 when the process is gone.
  char state() const {
    // The state comes early in the record; the rest of it may be cut.
    std::array<char, 512> record;
    const ssize_t got = fd_ >= 0 ? pread(fd_, record.data(), record.size(), 0) : -1;
    if (got <= 0) {
      return 0;
    }
    const std::optional<ProcStat> stat =
        parseProcStat(std::string_view(record.data(), static_cast<size_t>(got)));
    return stat ? stat->state : 0;
  }

 private:
  const int fd_;
};

}  // namespace

bool GrabWatchdog::start(unsigned long resource) {
  const std::string program = "/proc/self/exe";
  const std::string pid = std::to_string(getpid());
  const std::string id = std::to_string(resource);
  char* const argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(kArgument),
                        const_cast<char*>(pid.c_str()), const_cast<char*>(id.c_str()), nullptr};
  pid_t child = 0;
  if (posix_spawn(&child, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
    logf("[x11] the grab's watchdog %s cannot be started", program.c_str());
    return false;
  }
  return true;
}

int GrabWatchdog::run(int argc, char** argv) {
  if (argc < 4) {
    return 2;
  }
  const pid_t watched = static_cast<pid_t>(std::atol(argv[2]));
  const unsigned long resource = std::strtoul(argv[3], nullptr, 10);
  // Ends with the agent, even when the agent is killed.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (watched <= 0 || getppid() != watched) {
    return 0;
  }
  const ProcessStateRecord record(watched);
  int stopped_looks = 0;
  for (;;) {
    std::this_thread::sleep_for(kLookInterval);
    const char state = record.state();
    if (state == 0) {
      return 0;
    }
    stopped_looks = state == 'T' || state == 't' ? stopped_looks + 1 : 0;
    if (stopped_looks < kStoppedLooks) {
      continue;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
      return 1;
    }
    XKillClient(display, resource);
    XSync(display, False);
    XCloseDisplay(display);
    logf("[x11] the agent (process %d) is stopped: its right-button grab was ended", watched);
    return 0;
  }
}

}  // namespace platform
