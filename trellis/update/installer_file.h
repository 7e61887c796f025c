#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/base/atomic_file_writer.h"
#include "platform/net/transfer_body_sink.h"

namespace trellis {

// The downloaded installer image, saved in the desktop's download folder under the last
// component of the address's path. The name is decoded first, and a name that is empty, "." or
// "..", or that holds "/" or NUL, is refused, so an address can never place the file elsewhere.
//
// An InstallerFile is the body sink of the download: the bytes go to a hidden temporary file
// beside the final name as they arrive, on the network's thread (the first creates the folder
// when it is missing), and the image takes its name only in commit(), once it lies whole on
// disk. A failed write, discard(), or letting the last reference go before commit removes the
// temporary file (on a worker queue: removing a large file keeps a file system busy for a while)
// and leaves whatever lay under the name as it was.
class InstallerFile : public platform::net::TransferBodySink,
                      public std::enable_shared_from_this<InstallerFile> {
 public:
  static std::optional<std::string> fileNameFor(const std::string& url);
  // <download folder>/<name>: the folder the user's XDG user dirs name (XDG_DOWNLOAD_DIR),
  // else $HOME/Downloads.
  static std::optional<std::string> savePathFor(const std::string& url);

  explicit InstallerFile(std::string path);
  ~InstallerFile() override;
  InstallerFile(const InstallerFile&) = delete;
  InstallerFile& operator=(const InstallerFile&) = delete;

  const std::string& path() const { return path_; }

  // platform::net::TransferBodySink (the network's thread):
  bool write(std::string_view bytes) override;
  std::string failureReason() const override;

  // Once the download has completed: syncs the image and gives it its name on a worker queue,
  // off the main thread and the network's; `done` runs on the main thread with the outcome.
  void commit(std::function<void(bool saved)> done);
  // Once the download has ended: removes the temporary file, then runs `removed` (if any) on the
  // main thread.
  void discard(std::function<void()> removed = nullptr);

 private:
  bool openOnce();

  const std::string path_;
  // Shared with the worker that removes it.
  std::shared_ptr<platform::AtomicFileWriter> file_;
  bool opened_ = false;
  int error_ = 0;
};

}  // namespace trellis
