// Strokely: the browser's mouse-gesture agent. Started by the browser's UI library, it lives in
// the background until the browser ends.

#include <glib-unix.h>

#include <QCoreApplication>

#include <csignal>
#include <cstdlib>
#include <memory>

#include "gesture_agent/agent/app_delegate.h"
#include "gesture_agent/agent/gesture_platform_x11.h"
#include "platform/base/log.h"
#include "platform/base/main_thread.h"
#include "platform/desktop/workspace.h"
#include "platform/ipc/session_bus_names.h"
#include "platform/ui/application.h"
#include "platform/x11/x11_connection.h"

namespace {

// The agent owns its identifier on the session bus once it listens for settings: the browser
// tells by it that the agent runs, and a second agent of the session ends at once.
constexpr char kAgentBusName[] = "org.zelk.com.Strokely";

gboolean quitOnSignal(gpointer) {
  QCoreApplication::quit();
  return G_SOURCE_CONTINUE;
}

}  // namespace

int main() {
  // Gestures need X11; anywhere else the agent draws nothing, so it opens no display at all
  // (and a platform that cannot start would end the process).
  const char* display = std::getenv("DISPLAY");
  if (platform::isWaylandSession() || !display || !*display) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  } else {
    setenv("QT_QPA_PLATFORM", "xcb;offscreen", 0);
  }
  platform::markMainThread();
  if (!ui::ensureApplication()) {
    platform::logLine("[Strokely]no GUI application could be created");
    return 1;
  }
  g_unix_signal_add(SIGTERM, &quitOnSignal, nullptr);
  g_unix_signal_add(SIGINT, &quitOnSignal, nullptr);

  platform::Workspace& workspace = platform::Workspace::sharedWorkspace();
  gesture::AppDelegate delegate(std::make_unique<gesture::GesturePlatformX11>(workspace), workspace,
                                [] { QCoreApplication::quit(); });
  delegate.applicationDidFinishLaunching();
  if (!platform::SessionBusNames::claim(kAgentBusName) &&
      platform::SessionBusNames::hasOwner(kAgentBusName)) {
    platform::logLine("[Strokely]another agent runs in this session");
    delegate.applicationWillTerminate();
    return 0;
  }
  const int status = QCoreApplication::exec();
  delegate.applicationWillTerminate();
  return status;
}
