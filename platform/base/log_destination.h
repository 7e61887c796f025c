#pragma once

#include <string>

namespace platform {

// Where the process's log lines go, decided once: standard error when TRELLIS_LOG=stderr asks
// for it, else the system log socket, else the journal's own socket, else standard error (a
// container or a minimal system has neither socket, and a line per failed connect helps nobody).
enum class LogDestination { kStandardError, kSyslog, kJournal };

struct LogSockets {
  std::string syslog = "/dev/log";
  std::string journal = "/run/systemd/journal/socket";
};

// `mode` is the value of TRELLIS_LOG (null when unset).
LogDestination chooseLogDestination(const char* mode, const LogSockets& sockets = {});

// TRELLIS_LOG=off: nothing is logged at all (a host that keeps no log, or a measurement of the
// calls without their logging).
bool loggingIsOff(const char* mode);

}  // namespace platform
