#pragma once

#include <QObject>
#include <QSocketNotifier>

#include <memory>
#include <string>

namespace workbench {

// Takes over standard error (where the libraries log with TRELLIS_LOG=stderr): each whole line
// is passed on to the real standard error and reported as a line of the log.
class StderrCapture : public QObject {
  Q_OBJECT

 public:
  StderrCapture();
  ~StderrCapture() override;

 signals:
  void line(const QString& text);

 private:
  void readAvailable();

  int original_fd_ = -1;
  int read_fd_ = -1;
  std::unique_ptr<QSocketNotifier> notifier_;
  std::string pending_;
};

}  // namespace workbench
