#pragma once

#include <QObject>

namespace ui {

// Announces that the application is about to end: each time Qt's event loop quits, and once
// when the process exits without Qt having quit. Observers close their windows then. Main
// thread; one instance for the application, created with the GUI application.
class TerminationNotifier : public QObject {
  Q_OBJECT

 public:
  static TerminationNotifier& instance();
  TerminationNotifier(const TerminationNotifier&) = delete;
  TerminationNotifier& operator=(const TerminationNotifier&) = delete;

  // Announces the end now, for a host that is about to be asked to quit.
  void notify();

 signals:
  void applicationWillTerminate();

 private:
  TerminationNotifier();
  static void processExiting();

  bool notified_ = false;
};

}  // namespace ui
