#pragma once

#include <QObject>
#include <QString>

namespace workbench {

// Everything the workbench shows in its log: the libraries' callbacks, their log lines and the
// workbench's own calls. Safe to add to from any thread; listeners hear on the UI thread.
class EventLog : public QObject {
  Q_OBJECT

 public:
  static EventLog& instance();

  // `source` is "callback", "call" or "service" (the captured outputs add "library log" and
  // "library output").
  void add(const QString& source, const QString& text);

 signals:
  void added(const QString& source, const QString& text);

 private:
  EventLog() = default;
};

}  // namespace workbench
