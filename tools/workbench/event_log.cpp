#include "tools/workbench/event_log.h"

#include <QMetaObject>

namespace workbench {

EventLog& EventLog::instance() {
  static EventLog* log = new EventLog;  // lives until the process ends, as the libraries do
  return *log;
}

void EventLog::add(const QString& source, const QString& text) {
  QMetaObject::invokeMethod(
      this, [this, source, text] { emit added(source, text); }, Qt::QueuedConnection);
}

}  // namespace workbench
