#include "platform/desktop/detached_spawn.h"

#include <fcntl.h>
#include <glib-unix.h>
#include <glib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/base/log.h"

extern char** environ;

namespace platform {
namespace {

constexpr guint kReapIntervalMs = 1000;

// Waits for one started program from the default main context, on a pidfd where the kernel
// has them and by a look once a second where not, and reaps it; deletes itself then.
class ChildReaper {
 public:
  static void watch(pid_t pid) { new ChildReaper(pid); }

 private:
  explicit ChildReaper(pid_t pid) : pid_(pid) {
#ifdef SYS_pidfd_open
    pidfd_ = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
#endif
    if (pidfd_ >= 0) {
      g_unix_fd_add(pidfd_, G_IO_IN, &ChildReaper::onEnded, this);
    } else {
      g_timeout_add(kReapIntervalMs, &ChildReaper::onTick, this);
    }
  }

  ~ChildReaper() {
    if (pidfd_ >= 0) {
      close(pidfd_);
    }
  }

  // True once the program is reaped, here or by the host itself (which may reap every child,
  // or ignore SIGCHLD so that the kernel does).
  bool reap() const {
    int status = 0;
    const pid_t reaped = waitpid(pid_, &status, WNOHANG);
    return reaped == pid_ || (reaped < 0 && errno == ECHILD);
  }

  static gboolean onEnded(gint, GIOCondition, gpointer self) {
    auto* reaper = static_cast<ChildReaper*>(self);
    if (!reaper->reap()) {
      // Readable before its exit status is there: looked at again shortly.
      g_timeout_add(kReapIntervalMs, &ChildReaper::onTick, reaper);
      return G_SOURCE_REMOVE;
    }
    delete reaper;
    return G_SOURCE_REMOVE;
  }

  static gboolean onTick(gpointer self) {
    auto* reaper = static_cast<ChildReaper*>(self);
    if (!reaper->reap()) {
      return G_SOURCE_CONTINUE;
    }
    delete reaper;
    return G_SOURCE_REMOVE;
  }

  const pid_t pid_;
  int pidfd_ = -1;
};

// What a spawned program must not inherit of the host.
class SpawnSettings {
 public:
  explicit SpawnSettings(const std::string& working_directory) {
    posix_spawn_file_actions_init(&actions_);
    posix_spawn_file_actions_addopen(&actions_, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&actions_, STDERR_FILENO + 1);
    if (!working_directory.empty()) {
      posix_spawn_file_actions_addchdir_np(&actions_, working_directory.c_str());
    }
    posix_spawnattr_init(&attributes_);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (const int signal : {SIGCHLD, SIGINT, SIGTERM, SIGHUP}) {
      sigaddset(&defaults, signal);
    }
    posix_spawnattr_setsigdefault(&attributes_, &defaults);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes_, &none);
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
    argv.push_back(const_cast<char*>(argument.c_str()));
  }
  argv.push_back(nullptr);
  const SpawnSettings settings(working_directory);
  pid_t pid = 0;
  const int error = posix_spawnp(&pid, argv.front(), settings.actions(), settings.attributes(),
                                 argv.data(), environ);
  if (error != 0) {
    logf("[workspace] cannot launch %s: %s", what.c_str(), std::strerror(error));
    return std::nullopt;
  }
  ChildReaper::watch(pid);
  return pid;
}

}  // namespace platform
