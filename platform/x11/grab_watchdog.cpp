#include "platform/x11/grab_watchdog.h"

#include <X11/Xlib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "platform/base/files.h"
#include "platform/base/log.h"
#include "platform/base/proc_records.h"

extern char** environ;

namespace platform {
namespace {

constexpr auto kLookInterval = std::chrono::milliseconds(50);
// Stopped this long: no stall of a running process lasts so long in the stopped state.
constexpr int kStoppedLooks = 4;

// 'T' (stopped by a signal) or 't' (stopped by a debugger); 0 when the process is gone.
char processState(pid_t pid) {
  const auto record = readFile("/proc/" + std::to_string(pid) + "/stat");
  const std::optional<ProcStat> stat = record ? parseProcStat(*record) : std::nullopt;
  return stat ? stat->state : 0;
}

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
  int stopped_looks = 0;
  for (;;) {
    std::this_thread::sleep_for(kLookInterval);
    const char state = processState(watched);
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
