// Strokely: the browser's mouse-gesture agent. Started by the browser's UI library, it lives in
// the background until the browser ends.
//
//   Strokely [--browser-pid PID]
//
// PID is the browser's own process: its windows are the browser's, and the agent ends when it
// ends (see gesture_agent/README.md).

#include <glib-unix.h>
#include <malloc.h>

#include <QCoreApplication>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "gesture_agent/agent/app_delegate.h"
#include "gesture_agent/agent/gesture_platform_x11.h"
#include "gesture_agent/overlay/canvas_window.h"
#include "gesture_agent/overlay/canvas_window_controller.h"
#include "gesture_agent/overlay/note_text_helper.h"
#include "gesture_agent/rules/rule_list.h"
#include "platform/base/log.h"
#include "platform/base/main_thread.h"
#include "platform/desktop/workspace.h"
#include "platform/ipc/session_bus_names.h"
#include "platform/ui/application.h"
#include "platform/x11/grab_watchdog.h"
#include "platform/x11/x11_connection.h"

namespace {

// The agent owns its identifier on the session bus once it listens for settings: the browser
// tells by it that the agent runs, and a second agent of the session ends at once.
constexpr char kAgentBusName[] = "org.zelk.com.Strokely";

constexpr int kSeparateMappingBytes = 256 * 1024;
constexpr size_t kLogQueueBytes = 64 * 1024;
// The agent's own program, as the helpers it starts run it.
constexpr char kOwnProgram[] = "/proc/self/exe";

gboolean quitOnSignal(gpointer) {
  QCoreApplication::quit();
  return G_SOURCE_CONTINUE;
}

// The value of --browser-pid; 0 when not given or not a process id (logged).
int browserProcessArgument(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--browser-pid") != 0) {
      continue;
    }
    const char* text = i + 1 < argc ? argv[i + 1] : "";
    char* end = nullptr;
    errno = 0;
    const long pid = std::strtol(text, &end, 10);
    if (*text == '\0' || *end != '\0' || errno != 0 || pid <= 0 || pid > INT32_MAX) {
      platform::logf("[Strokely]--browser-pid needs a process id, not \"%s\"; ignored", text);
      return 0;
    }
    return static_cast<int>(pid);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // The agent logs a few lines a gesture; the queue other programs size for bursts would stay
  // mapped, a megabyte, for its whole life.
  platform::setLogQueueCapacity(kLogQueueBytes);
  if (argc > 1 && std::strcmp(argv[1], platform::GrabWatchdog::kArgument) == 0) {
    return platform::GrabWatchdog::run(argc, argv);
  }
  // Gestures need X11 (in a Wayland session, XWayland's); without it the agent draws nothing,
  // so it opens no display at all (and a platform that cannot start would end the process).
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  } else {
    // The overlay has to be an X11 window beside the X11 windows it draws over.
    setenv("QT_QPA_PLATFORM", "xcb;offscreen", platform::isWaylandSession() ? 1 : 0);
  }
  // On the agent's platform, so that the texts look as the agent would draw them.
  if (argc > 1 && std::strcmp(argv[1], gesture::NoteTextHelper::kArgument) == 0) {
    return ui::ensureApplication() ? gesture::NoteTextHelper::run() : 1;
  }
  // Buffers of a screen's size come and go with every gesture: with a fixed threshold they are
  // always mapped apart and given back when freed, instead of raising malloc's threshold and
  // staying in the heap of an agent that idles for hours.
  mallopt(M_MMAP_THRESHOLD, kSeparateMappingBytes);
  const int browser_pid = browserProcessArgument(argc, argv);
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
  delegate.setBrowserProcess(browser_pid);
  delegate.applicationDidFinishLaunching();
  // What a gesture freed in the heap (trail bookkeeping, X replies, painter state) would stay
  // with the allocator for the hours the agent then idles: once the overlay is hidden and has
  // given back its buffers, the free pages go back to the system. A trim per gesture, off the
  // path of any drag.
  delegate.windowController()->window().setReleaseObserver([] { malloc_trim(0); });
  // The notes' fonts and text layout stay out of the agent, which idles for hours.
  gesture::CanvasView& canvas = delegate.windowController()->canvas();
  canvas.setNoteTextSource(std::make_unique<gesture::NoteTextHelper>(kOwnProgram));
  canvas.prepareNotes(gesture::RuleList::defaultNotes());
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
