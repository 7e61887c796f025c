/*
 * Starts a program with posix_spawnp and leaves its reaping to the main loop. The spawn call takes
 * its file actions and signal attributes from a SpawnSettings object that lives until the function
 * returns. Once the child exists, a self-owning exit watcher collects its status, so callers get a
 * bare pid and have nothing to release.
 */
#include "platform/desktop/detached_spawn.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "platform/base/log.h"
#include "platform/desktop/process_exit_watcher.h"

extern char** environ;

namespace platform {
namespace {

// Reaps one started program once the exit watcher sees it end (a zombie counts as ended).
void reapWhenEnded(pid_t pid) {
  // The callback holds the same shared box that holds the watcher, a deliberate cycle that keeps
  // the watcher alive after this function returns. The reset in the callback breaks it.
  auto watcher = std::make_shared<std::unique_ptr<ProcessExitWatcher>>();
  *watcher = std::make_unique<ProcessExitWatcher>(pid, [pid, watcher] {
    // WNOHANG keeps the main loop from blocking here.
    int status = 0;
    // ECHILD is fine too: the host may reap every child itself, or ignore SIGCHLD.
    waitpid(pid, &status, WNOHANG);
    watcher->reset();
  });
}

// What a spawned program must not inherit of the host.
class SpawnSettings {
 public:
  explicit SpawnSettings(const std::string& working_directory) {
    posix_spawn_file_actions_init(&actions_);
    posix_spawn_file_actions_addopen(&actions_, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // Closes from 3 upwards, so standard output and error stay the host's.
    posix_spawn_file_actions_addclosefrom_np(&actions_, STDERR_FILENO + 1);
    if (!working_directory.empty()) {
      posix_spawn_file_actions_addchdir_np(&actions_, working_directory.c_str());
    }
    posix_spawnattr_init(&attributes_);
    sigset_t defaults;
    sigemptyset(&defaults);
    // An ignored signal stays ignored across exec, so these are put back to default explicitly.
    for (const int signal : {SIGCHLD, SIGINT, SIGTERM, SIGHUP}) {
      sigaddset(&defaults, signal);
    }
    posix_spawnattr_setsigdefault(&attributes_, &defaults);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes_, &none);
    // Without these flags the signal set and the mask above would have no effect.
    posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  }
  ~SpawnSettings() {
    posix_spawnattr_destroy(&attributes_);
    posix_spawn_file_actions_destroy(&actions_);
  }
  SpawnSettings(const SpawnSettings&) = delete;
  SpawnSettings& operator=(const SpawnSettings&) = delete;

  const posix_spawn_file_actions_t* actions() const { return &actions_; }
  const posix_spawnattr_t* attributes() const { return &attributes_; }

 private:
  posix_spawn_file_actions_t actions_;
  posix_spawnattr_t attributes_;
};

}  // namespace

std::optional<int> spawnDetached(const std::vector<std::string>& command,
                                 const std::string& working_directory,
                                 const std::string& what) {
  if (command.empty() || command.front().empty()) {
    logf("[workspace] cannot launch %s: no program", what.c_str());
    return std::nullopt;
  }
  std::vector<char*> argv;
  for (const std::string& argument : command) {
    // The pointers borrow from `command`, which outlives the spawn call.
    argv.push_back(const_cast<char*>(argument.c_str()));
  }
  argv.push_back(nullptr);
  const SpawnSettings settings(working_directory);
  pid_t pid = 0;
  const int error = posix_spawnp(&pid, argv.front(), settings.actions(), settings.attributes(),
                                 argv.data(), environ);
  // posix_spawnp returns the error number itself, so errno is not consulted.
  if (error != 0) {
    logf("[workspace] cannot launch %s: %s", what.c_str(), std::strerror(error));
    return std::nullopt;
  }
  reapWhenEnded(pid);
  return pid;
}

}  // namespace platform
