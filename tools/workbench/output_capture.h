#pragma once

#include <QObject>
#include <QSocketNotifier>

#include <memory>
#include <string>

namespace workbench {

// Takes over one of the process's output streams (standard error, where the libraries log with
// TRELLIS_LOG=stderr; standard output, where libTrellis prints host messages): each whole line
// is passed on to the real stream and reported as a line of the log.
class OutputCapture : public QObject {
  Q_OBJECT

 public:
  // With `echo` false the lines go to the log only.
  OutputCapture(int fd, bool echo);
  ~OutputCapture() override;

  // Writes `text` and a line end to the real stream, past the capture.
  void writeThrough(const QString& text) const;

 signals:
  void line(const QString& text);

 private:
  void readAvailable();

  int fd_;
  bool echo_;
  int original_fd_ = -1;
  int read_fd_ = -1;
  std::unique_ptr<QSocketNotifier> notifier_;
  std::string pending_;
};

}  // namespace workbench
