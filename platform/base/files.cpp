#include "platform/base/files.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include <filesystem>
#include <fstream>
#include <sstream>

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

}  // namespace

bool writeFileAtomically(const std::string& path, std::string_view bytes) {
  std::string temporary = temporarySiblingTemplate(path);
  const int fd = mkstemp(temporary.data());
  if (fd < 0) {
    return false;
  }
  size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n <= 0) {
      ::close(fd);
      ::unlink(temporary.c_str());
      return false;
    }
    written += static_cast<size_t>(n);
  }
  // mkstemp creates 0600; a saved file gets the ordinary mode the umask allows.
  ::fchmod(fd, 0666 & ~currentUmask());
  const bool ok = ::fsync(fd) == 0 && ::close(fd) == 0;
  if (!ok || ::rename(temporary.c_str(), path.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  return true;
}

std::optional<std::string> readFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    return std::nullopt;
  }
  std::stringstream content;
  content << file.rdbuf();
  return content.str();
}

std::string temporaryDirectory() {
  const char* tmp = std::getenv("TMPDIR");
  std::string dir = tmp && *tmp ? tmp : "/tmp";
  while (dir.size() > 1 && dir.back() == '/') {
    dir.pop_back();
  }
  return dir;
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
  const auto path = std::filesystem::canonical(info.dli_fname, error);
  return error ? std::string(".") : path.parent_path().string();
}

}  // namespace platform
