#pragma once

#include <string>
#include <string_view>

namespace platform {

// A file written in pieces through a hidden temporary sibling in its folder and renamed into
// place by commit(), so that its name never holds a half-written file and whatever lay under the
// name before stays whole until then. The sibling is removed by discard(), by the destructor when
// nothing was committed, and when the process (or the library) ends. One thread at a time.
class AtomicFileWriter {
 public:
  explicit AtomicFileWriter(std::string path);
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  // Creates the temporary sibling; false when it cannot be made.
  bool open();
  // Appends to the sibling; false when the bytes cannot all be written (a full disk, a file-size
  // limit). After a failure nothing more is written and commit() refuses.
  bool write(std::string_view bytes);
  // Gives the file the mode the umask allows, syncs it and renames it to the path. False leaves
  // the path as it was and removes the sibling.
  bool commit();
  // Removes the sibling; the path stays as it was.
  void discard();

  const std::string& path() const { return path_; }
  bool isOpen() const { return fd_ >= 0; }
  // errno of the first failure; 0 while there has been none.
  int error() const { return error_; }

 private:
  bool fail(int error);

  const std::string path_;
  std::string temporary_;
  int fd_ = -1;
  int error_ = 0;
};

}  // namespace platform
