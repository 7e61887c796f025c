#include "platform/ui/termination_notifier.h"

#include <QCoreApplication>

#include <cstdlib>

#include "platform/base/log.h"
#include "platform/base/main_thread.h"

namespace ui {

TerminationNotifier& TerminationNotifier::instance() {
  static auto* notifier = new TerminationNotifier;  // lives as long as the process
  return *notifier;
}

TerminationNotifier::TerminationNotifier() {
  if (QCoreApplication::instance()) {
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
            &TerminationNotifier::notify);
  }
  // Registered after the GUI application exists, so it runs before Qt's own exit handlers.
  std::atexit(&TerminationNotifier::processExiting);
}

void TerminationNotifier::notify() {
  notified_ = true;
  emit applicationWillTerminate();
}

void TerminationNotifier::processExiting() {
  TerminationNotifier& notifier = instance();
  if (notifier.notified_ || !QCoreApplication::instance()) {
    return;
  }
  if (!platform::isMainThread()) {
    // Windows belong to the main thread; a host that exits elsewhere gets no closing.
    platform::logf("[ui] process exits off the main thread; windows are not closed");
    return;
  }
  notifier.notify();
}

}  // namespace ui
