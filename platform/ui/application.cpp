#include "platform/ui/application.h"

#include <QApplication>
#include <QGuiApplication>
#include <QThread>

#include <cstdlib>
#include <utility>

#include "platform/base/log.h"
#include "platform/base/main_thread.h"
#include "platform/ui/termination_notifier.h"

namespace ui {

bool ensureApplication() {
  if (QCoreApplication::instance()) {
    const bool gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    if (gui) {
      TerminationNotifier::instance();  // follows the host's own application from now on
    }
    return gui;
  }
  // A display that cannot be opened would make Qt abort the host process: when the host names
  // no platform, try the session's display first and fall back to offscreen windows.
  if (!std::getenv("QT_QPA_PLATFORM")) {
    setenv("QT_QPA_PLATFORM",
           std::getenv("WAYLAND_DISPLAY") ? "wayland;xcb;offscreen" : "xcb;offscreen", 0);
  }
  static int argc = 1;
  static char name[] = "trellis";
  static char* argv[] = {name, nullptr};
  // Lives until the process ends: windows created by the system belong to it.
  auto* app = new QApplication(argc, argv);
  app->setQuitOnLastWindowClosed(false);
  platform::logf("[ui] created QApplication on platform %s",
                 QGuiApplication::platformName().toUtf8().constData());
  TerminationNotifier::instance();
  return true;
}

void postUiTask(std::function<void()> task) {
  platform::postToMain([task = std::move(task)] {
    if (ensureApplication()) {
      task();
    } else {
      platform::logf("[ui] no GUI application; UI task dropped");
    }
  });
}

void runUiTask(std::function<void()> task) {
  if (platform::isMainThread() && qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    task();
    return;
  }
  postUiTask(std::move(task));
}

void terminateApplication() {
  QCoreApplication* app = QCoreApplication::instance();
  if (app && QThread::currentThread()->loopLevel() > 0) {
    QCoreApplication::quit();
    return;
  }
  platform::logf("[ui] no Qt event loop runs: the process exits");
  std::exit(0);
}

}  // namespace ui
