/*
 * Puts a pipe in place of a file descriptor and keeps a duplicate of the real stream. A socket
 * notifier reads the pipe from the event loop, so lines are reported only while that loop runs;
 * destruction puts the real stream back.
 */
#include "tools/workbench/output_capture.h"

#include <fcntl.h>
#include <unistd.h>

namespace workbench {

OutputCapture::OutputCapture(int fd, bool echo) : fd_(fd), echo_(echo) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    return;
  }
  // Must come before dup2, which replaces what fd_ refers to. The minimum of 3 keeps the duplicate
  // off the standard descriptors.
  original_fd_ = fcntl(fd_, F_DUPFD_CLOEXEC, 3);
  dup2(fds[1], fd_);
  // fd_ is now the write end, so this second descriptor is not needed.
  close(fds[1]);
  read_fd_ = fds[0];
  // Without this the read loop would block the event loop once the pipe is empty.
  fcntl(read_fd_, F_SETFL, O_NONBLOCK);
  notifier_ = std::make_unique<QSocketNotifier>(read_fd_, QSocketNotifier::Read);
  connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { readAvailable(); });
}

OutputCapture::~OutputCapture() {
  if (original_fd_ >= 0) {
    dup2(original_fd_, fd_);
    close(original_fd_);
  }
  if (read_fd_ >= 0) {
    close(read_fd_);
  }
}

void OutputCapture::writeThrough(const QString& text) const {
  const QByteArray line = text.toUtf8() + '\n';
  if (original_fd_ >= 0 &&
      write(original_fd_, line.constData(), static_cast<size_t>(line.size())) < 0) {
    // Nobody reads the real stream any more.
  }
}

void OutputCapture::readAvailable() {
  char buffer[4096];
  ssize_t count;
  while ((count = read(read_fd_, buffer, sizeof buffer)) > 0) {
    if (echo_ && write(original_fd_, buffer, static_cast<size_t>(count)) < 0) {
      // The terminal went away; the log still gets the lines.
    }
    pending_.append(buffer, static_cast<size_t>(count));
  }
  // An unfinished line waits for its end: "ab\ncd" reports "ab" and keeps "cd" for the next read.
  for (size_t end = pending_.find('\n'); end != std::string::npos; end = pending_.find('\n')) {
    emit line(QString::fromUtf8(pending_.data(), static_cast<qsizetype>(end)));
    pending_.erase(0, end + 1);
  }
}

}  // namespace workbench
