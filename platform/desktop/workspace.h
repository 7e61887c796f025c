#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop/desktop_entry.h"

namespace platform {

// A process that runs one of the user's applications.
struct RunningApplication {
  int pid = 0;
  std::string identifier;
};

// The user's applications as the desktop knows them: each is the desktop entry
// <identifier>.desktop of the application folders (identifiers stay reverse-DNS names), its
// processes are recognised from /proc, and it is launched from its entry. Main thread only.
class Workspace {
 public:
  static Workspace& sharedWorkspace();

  Workspace() = default;
  Workspace(const Workspace&) = delete;
  Workspace& operator=(const Workspace&) = delete;

  // Starts the entry's program detached, without a shell, with `uris` (files or addresses) for
  // the entry's %U, and gives its process id; none (logged) when there is no such application or
  // it cannot be started.
  std::optional<int> launchApplication(const std::string& identifier,
                                       const std::vector<std::string>& uris = {});
  // Starts the program at `path` with `arguments` the same way; false (logged) when it cannot
  // be started or `path` is not absolute.
  bool launchApplicationAtPath(const std::string& path, const std::vector<std::string>& arguments);

  // The identifier of the entry whose Name or identifier is `name`; empty when none.
  std::string identifierOfApplicationNamed(const std::string& name);

  // The user's processes that run an application, by ascending pid.
  std::vector<RunningApplication> runningApplications();
  // Whether one of those runs the application.
  bool isApplicationRunning(const std::string& identifier);

  // The application a process runs; empty when none. A process runs an entry's application when
  // its program (or its argument 0) is the entry's program and its first arguments are the
  // entry's arguments; of several such entries the one with the most arguments wins. An entry
  // whose program is a script (a launcher that starts the real program with arguments of its
  // own) is run by a program of the script's name, with the entry's arguments among its own.
  // Command lines that a program rewrote into one line are split at the spaces.
  std::string identifierOfProcess(int pid);

  // The application a window belongs to, the way desktops match windows to applications: the
  // entry whose StartupWMClass is the window's class or instance name, else the application of
  // the window's process, else the entry whose identifier or program is named like the window's
  // class or instance (in any case). Empty when none.
  std::string identifierOfWindow(int64_t pid,
                                 const std::string& instance_name,
                                 const std::string& class_name);

 private:
  struct IndexedEntry {
    DesktopEntry entry;
    std::string program;  // the entry's program, resolved through $PATH and links
    bool program_is_script = false;
  };
  // A process already identified; it is the same process while its start time and program are
  // (a fork that then starts another program keeps its start time).
  struct KnownProcess {
    uint64_t start_time = 0;
    std::string executable;
    std::string identifier;
  };

  // The entries of the application folders; read again when a folder has changed.
  const std::vector<IndexedEntry>& entries();
  // identifierOfProcess with the entries as they are.
  std::string knownIdentifier(int pid);
  // No value when the process could not be read whole: gone, or in the middle of starting
  // another program (its command line reads empty then), so that nothing half-read is kept.
  std::optional<std::string> identify(int pid);
  const IndexedEntry* entryWithIdentifier(const std::string& identifier);

  std::vector<IndexedEntry> entries_;
  // Each folder with its modification time when the entries were read, and when that was.
  std::vector<std::pair<std::string, int64_t>> folders_;
  int64_t read_at_ = 0;
  std::map<int, KnownProcess> processes_;
};

}  // namespace platform
