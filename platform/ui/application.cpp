#include "platform/ui/application.h"

#include <QApplication>
#include <QGuiApplication>
#include <QThread>

#include <signal.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/base/log.h"
#include "platform/base/main_thread.h"
#include "platform/ui/host_process_state.h"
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
  if (!platform::isMainThread()) {
    // A QApplication belongs to the thread that creates it: never a host thread.
    platform::logf("[ui] GUI application requested off the main thread; not created");
    return false;
  }
  // A display that cannot be opened would make Qt abort the host process: when the host names
  // no platform, try the session's display first and fall back to offscreen windows. The choice
  // goes on the command line Qt reads, not into the environment the host's children inherit.
  static char name[] = "trellis";
  static char platform_option[] = "-platform";
  static char wayland_first[] = "wayland;xcb;offscreen";
  static char xcb_first[] = "xcb;offscreen";
  static char* argv[] = {name, nullptr, nullptr, nullptr};
  static int argc = 1;
  if (!std::getenv("QT_QPA_PLATFORM")) {
    argv[1] = platform_option;
    argv[2] = std::getenv("WAYLAND_DISPLAY") ? wayland_first : xcb_first;
    argc = 3;
  }
  QApplication* app = nullptr;
  {
    // The host's number formatting and its children's environment must not change.
    const HostProcessState host_state;
    // Lives until the process ends: windows created by the system belong to it.
    app = new QApplication(argc, argv);
  }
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

void terminateApplication() {
  QCoreApplication* app = QCoreApplication::instance();
  if (app && QThread::currentThread()->loopLevel() > 0) {
    QCoreApplication::quit();
    return;
  }
  // The host runs a loop of its own: its windows close now, and then it is asked to quit as a
  // desktop session asks, so that it shuts down in order (open tabs, profile writes).
  TerminationNotifier::instance().notify();
  platform::logf("[ui] no Qt event loop runs: asking the host to quit (SIGTERM)");
  ::kill(::getpid(), SIGTERM);
}

}  // namespace ui
