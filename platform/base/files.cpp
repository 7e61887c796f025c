/*
 * Reads and writes whole files and finds the folders a process works from. temporaryDirectory()
 * accepts its per-user name in /tmp only after makePrivateFolder() has checked it. Failures come
 * back as false, no value or a fallback path.
 */
#include "platform/base/files.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/base/atomic_file_writer.h"

namespace platform {

bool writeFileAtomically(const std::string& path, std::string_view bytes) {
  AtomicFileWriter file(path);
  // Stops at the first failure; the writer's destructor then removes the sibling.
  return file.open() && file.write(bytes) && file.commit();
}

std::optional<std::string> readFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    return std::nullopt;
  }
  std::stringstream content;
  // An empty file sets failbit on `content` here, yet still gives an empty string, not nullopt.
  content << file.rdbuf();
  return content.str();
}

bool makePrivateFolder(const std::string& path) {
  struct stat status {};
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
    return false;
  }
  // An existing entry must pass too; lstat, unlike stat, doesn't follow a link, so one is refused.
  return ::lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
         status.st_uid == ::geteuid() && (status.st_mode & 077) == 0;
}

std::string temporaryDirectory() {
  if (const char* tmp = std::getenv("TMPDIR"); tmp && *tmp) {
    std::string dir = tmp;
    // "/srv/scratch//" becomes "/srv/scratch", while "/" alone stays.
    while (dir.size() > 1 && dir.back() == '/') {
      dir.pop_back();
    }
    return dir;
  }
  const std::string own = "/tmp/trellis-" + std::to_string(::geteuid());
  if (makePrivateFolder(own)) {
    return own;
  }
  // Someone else holds that name: a folder of this process's own, the same for all its calls.
  static const std::string fresh = [] {
    // A writable array, because mkdtemp fills in the X's in place.
    char name[] = "/tmp/trellis-XXXXXX";
    return ::mkdtemp(name) ? std::string(name) : std::string("/tmp");
  }();
  return fresh;
}

std::string executableDirectory() {
  std::error_code error;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string(".") : exe.parent_path().string();
}

std::string directoryOfLoadedObject(const void* address) {
  Dl_info info{};
  if (!dladdr(address, &info) || !info.dli_fname || !*info.dli_fname) {
    return ".";
  }
  std::error_code error;
  // Resolves links, so the result is the real file's folder.
  const auto path = std::filesystem::canonical(info.dli_fname, error);
  return error ? std::string(".") : path.parent_path().string();
}

}  // namespace platform
