#include "trellis/update/installer_file.h"

#include <QStandardPaths>

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <utility>

#include "platform/base/main_thread.h"
#include "platform/base/serial_queue.h"
#include "platform/net/url.h"

namespace trellis {
namespace {

// An empty HOME counts as unset; the user database is asked next, and an empty result means that
// no home is known.
std::string homeFolder() {
  if (const char* home = std::getenv("HOME"); home && *home) {
    return home;
  }
  const passwd* user = getpwuid(getuid());
  return user && user->pw_dir ? user->pw_dir : "";
}

// The desktop's download folder, as named in the user's XDG user dirs for their language
// (~/下载 on a Chinese desktop); ~/Downloads where the desktop names none.
std::string downloadFolder() {
  const QString named = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
  if (!named.isEmpty()) {
    return named.toStdString();
  }
  const std::string home = homeFolder();
  return home.empty() ? "" : home + "/Downloads";
}

}  // namespace

std::optional<std::string> InstallerFile::fileNameFor(const std::string& url) {
  const auto parsed = platform::net::parseUrl(url);
  if (!parsed) {
    return std::nullopt;
  }
  const std::string& path = parsed->path;
  // Decoding comes after the split and before the checks: "a%2Fb.dmg" is one component here, turns
  // into "a/b.dmg" and is then refused.
  const std::string name = platform::net::percentDecode(path.substr(path.rfind('/') + 1));
  // The explicit length 2 keeps the NUL in the set, where a plain C string would end before it.
  if (name.empty() || name == "." || name == ".." ||
      name.find_first_of(std::string_view("/\0", 2)) != std::string::npos) {
    return std::nullopt;
  }
  return name;
}

std::optional<std::string> InstallerFile::savePathFor(const std::string& url) {
  const auto name = fileNameFor(url);
  const std::string folder = downloadFolder();
  if (!name || folder.empty()) {
    return std::nullopt;
  }
  return folder + "/" + *name;
}

InstallerFile::InstallerFile(std::string path)
    : path_(std::move(path)), file_(std::make_shared<platform::AtomicFileWriter>(path_)) {}

InstallerFile::~InstallerFile() {
  discard();
}

bool InstallerFile::openOnce() {
  if (opened_) {
    return file_->isOpen();
  }
  opened_ = true;
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), error);
  return file_->open();
}

bool InstallerFile::write(std::string_view bytes) {
  if (openOnce() && file_->write(bytes)) {
    return true;
  }
  error_ = file_->error();
  discard();  // gives the space back at once
  return false;
}

std::string InstallerFile::failureReason() const {
  return std::strerror(error_ ? error_ : file_->error());
}

void InstallerFile::commit(std::function<void(bool saved)> done) {
  platform::SerialQueue::runOnce("zelk_save_installer", [self = shared_from_this(), done] {
    // An empty image has had no write to open its file.
    const bool saved = self->openOnce() && self->file_->commit();
    platform::postToMain([done, saved] { done(saved); });
  });
}

void InstallerFile::discard(std::function<void()> removed) {
  if (!file_->isOpen()) {
    if (removed) {
      platform::postToMain(std::move(removed));
    }
    return;
  }
  // The writer goes to the worker; a fresh one that is never opened stays, so that nothing more
  // is written or committed.
  auto writer = std::exchange(file_, std::make_shared<platform::AtomicFileWriter>(path_));
  platform::SerialQueue::runOnce("zelk_discard_installer", [writer, removed = std::move(removed)] {
    writer->discard();
    if (removed) {
      platform::postToMain(removed);
    }
  });
}

}  // namespace trellis
