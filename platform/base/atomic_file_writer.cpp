#include "platform/base/atomic_file_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <optional>
#include <set>
#include <utility>

#include "platform/base/files.h"
#include "platform/base/proc_records.h"

namespace platform {
namespace {

// Longest part of a file's name that its temporary sibling keeps: the sibling adds a dot and
// mkstemp's ".XXXXXX", and a name of the longest length must still have one within NAME_MAX.
constexpr size_t kTemporaryNameKept = 200;

// A hidden sibling of `path` for mkstemp, never longer than the file system allows.
std::string temporarySiblingTemplate(const std::string& path) {
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name.size() > kTemporaryNameKept) {
    size_t cut = kTemporaryNameKept;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) {
      --cut;  // never inside a UTF-8 character
    }
    name.resize(cut);
  }
  return folder + "." + name + ".XXXXXX";
}

// The process's file-creation mask, read without changing it: umask(2) can only be read by
// setting it, which another thread of the host could observe.
mode_t currentUmask() {
  const std::optional<std::string> status = readFile("/proc/self/status");
  return status ? umaskOfStatus(*status).value_or(022) : 022;
}

// The temporary siblings that exist now, removed when the process or the library ends. Never
// destroyed: a writer may still let go of its sibling after the removal has run. Only the process
// that made them removes them; a forked child that exits leaves its parent's files alone.
class LiveTemporaries {
 public:
  static LiveTemporaries& instance() {
    static LiveTemporaries* live = new LiveTemporaries;
    return *live;
  }
  // False once the end has come: a sibling made then would outlive it.
  bool add(const std::string& path) {
    std::lock_guard lock(mutex_);
    if (ended_) {
      return false;
    }
    paths_.insert(path);
    return true;
  }
  void remove(const std::string& path) {
    std::lock_guard lock(mutex_);
    paths_.erase(path);
  }
  void removeAll() {
    std::lock_guard lock(mutex_);
    if (getpid() == owner_) {
      for (const std::string& path : paths_) {
        ::unlink(path.c_str());
      }
    }
    paths_.clear();
    ended_ = true;
  }

 private:
  LiveTemporaries() = default;
  const pid_t owner_ = getpid();
  std::mutex mutex_;
  std::set<std::string> paths_;
  bool ended_ = false;
};

struct TemporariesRemovedAtExit {
  TemporariesRemovedAtExit() { LiveTemporaries::instance(); }
  ~TemporariesRemovedAtExit() { LiveTemporaries::instance().removeAll(); }
} temporaries_removed_at_exit;

}  // namespace

AtomicFileWriter::AtomicFileWriter(std::string path) : path_(std::move(path)) {}

AtomicFileWriter::~AtomicFileWriter() {
  discard();
}

bool AtomicFileWriter::open() {
  if (fd_ >= 0) {
    return true;
  }
  temporary_ = temporarySiblingTemplate(path_);
  // Close-on-exec: the host's child processes must not inherit the half-written file.
  fd_ = mkostemp(temporary_.data(), O_CLOEXEC);
  if (fd_ < 0) {
    temporary_.clear();
    return fail(errno);
  }
  if (!LiveTemporaries::instance().add(temporary_)) {
    ::close(std::exchange(fd_, -1));
    ::unlink(std::exchange(temporary_, std::string()).c_str());
    return fail(ECANCELED);
  }
  return true;
}

bool AtomicFileWriter::write(std::string_view bytes) {
  if (fd_ < 0 || error_ != 0) {
    return fail(EBADF);
  }
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n <= 0) {
      return fail(n < 0 ? errno : ENOSPC);
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

bool AtomicFileWriter::commit() {
  if (fd_ < 0 || error_ != 0) {
    discard();  // a file that missed a write is never put in place
    return fail(EBADF);
  }
  // mkstemp creates 0600; a saved file gets the ordinary mode the umask allows.
  ::fchmod(fd_, 0666 & ~currentUmask());
  if (::fsync(fd_) != 0) {
    const int error = errno;
    discard();
    return fail(error);
  }
  if (::close(std::exchange(fd_, -1)) != 0 || ::rename(temporary_.c_str(), path_.c_str()) != 0) {
    const int error = errno;
    discard();
    return fail(error);
  }
  LiveTemporaries::instance().remove(std::exchange(temporary_, std::string()));
  return true;
}

void AtomicFileWriter::discard() {
  if (fd_ >= 0) {
    ::close(std::exchange(fd_, -1));
  }
  if (!temporary_.empty()) {
    ::unlink(temporary_.c_str());
    LiveTemporaries::instance().remove(std::exchange(temporary_, std::string()));
  }
}

bool AtomicFileWriter::fail(int error) {
  if (error_ == 0) {
    error_ = error;
  }
  return false;
}

}  // namespace platform
