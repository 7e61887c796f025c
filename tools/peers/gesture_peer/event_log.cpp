/*
 * Opens standard output or an appended file without buffering, then writes each event as one UTF-8
 * line ending in a newline.
 */
#include "tools/peers/gesture_peer/event_log.h"

#include <cstdio>

EventLog::EventLog(const QString& path) {
  if (path.isEmpty()) {
    file_.open(stdout, QIODevice::WriteOnly | QIODevice::Unbuffered);
  } else {
    file_.setFileName(path);
    file_.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered);
  }
}

void EventLog::write(const QString& line) {
  file_.write((line + '\n').toUtf8());
}
