#pragma once

#include <QFile>
#include <QString>

// The peer's record of what it received: one line per event, written through at once so that
// a test reading the file never waits for a buffer.
class EventLog {
 public:
  // Writes to `path`, or to standard output when it is empty.
  explicit EventLog(const QString& path);
  EventLog(const EventLog&) = delete;
  EventLog& operator=(const EventLog&) = delete;

  void write(const QString& line);

 private:
  QFile file_;
};
