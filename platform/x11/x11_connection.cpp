/*
 * Opens the Xlib connection and delivers its events to registered handlers from the default GLib
 * main context. A custom GLib source watches both the socket and Xlib's own queue, and when either
 * has something it calls dispatchPending, which drains all of it. The source keeps a bare pointer
 * to the connection, so it has to be destroyed before the display is closed. Batched reads use a
 * separate xcb connection, opened on demand, whose replies never mix with this event stream.
 */
#include "platform/x11/x11_connection.h"

#include <X11/Xlib.h>
#include <glib-unix.h>
#include <glib.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/base/log.h"
#include "platform/x11/x11_error_trap.h"

namespace platform {
namespace {

// A GLib source that also fires for events Xlib has already read into its queue while waiting
// for a reply, which a plain watch of the socket would leave sitting there.
struct XEventSource {
  // Must stay the first member: GLib allocates the whole struct but passes around a GSource
  // pointer, which the callbacks cast back.
  GSource source;
  X11Connection* connection;
  gpointer fd_tag;
};

gboolean prepare(GSource* source, gint* timeout) {
  *timeout = -1;
  auto* self = reinterpret_cast<XEventSource*>(source);
  // QueuedAlready counts without touching the socket. A true result makes GLib dispatch without
  // sleeping in poll, where queued events would wait for new traffic.
  return XEventsQueued(self->connection->display(), QueuedAlready) > 0;
}

gboolean check(GSource* source) {
  auto* self = reinterpret_cast<XEventSource*>(source);
  return (g_source_query_unix_fd(source, self->fd_tag) & G_IO_IN) != 0 ||
         XEventsQueued(self->connection->display(), QueuedAlready) > 0;
}

// Needs no callback set on the source, as the connection is reached through the struct.
gboolean dispatch(GSource* source, GSourceFunc, gpointer) {
  reinterpret_cast<XEventSource*>(source)->connection->dispatchPending();
  return G_SOURCE_CONTINUE;
}

GSourceFuncs source_funcs = {prepare, check, dispatch, nullptr, nullptr, nullptr};

}  // namespace

bool isWaylandSession() {
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const char* type = std::getenv("XDG_SESSION_TYPE");
  return (wayland && *wayland) || (type && std::strcmp(type, "wayland") == 0);
}

void initX11Threads() {
  static std::once_flag done;
  std::call_once(done, [] { XInitThreads(); });
}

std::unique_ptr<X11Connection> X11Connection::open() {
  const char* name = std::getenv("DISPLAY");
  if (!name || !*name) {
    logLine(isWaylandSession()
                ? "[x11] Wayland session without XWayland: a global grab of the pointer is not "
                  "possible"
                : "[x11] no X display ($DISPLAY is not set)");
    return nullptr;
  }
  if (isWaylandSession()) {
    logf("[x11] Wayland session: only the X11 windows of XWayland display %s are reached", name);
  }
  // Thread support has to be set up before the display is opened.
  initX11Threads();
  installX11ErrorHandlers();
  Display* display = XOpenDisplay(name);
  if (!display) {
    logf("[x11] cannot open X display %s", name);
    return nullptr;
  }
  return std::unique_ptr<X11Connection>(new X11Connection(display));
}

X11Connection::X11Connection(Display* display)
    : display_(display), root_(DefaultRootWindow(display)) {
  source_ = g_source_new(&source_funcs, sizeof(XEventSource));
  auto* self = reinterpret_cast<XEventSource*>(source_);
  self->connection = this;
  self->fd_tag = g_source_add_unix_fd(source_, ConnectionNumber(display), G_IO_IN);
  g_source_set_name(source_, "platform::X11Connection");
  g_source_attach(source_, g_main_context_default());
}

X11Connection::~X11Connection() {
  if (reader_) {
    xcb_disconnect(reader_);
  }
  // Detaches the source first, because its callbacks use the display that is closed below. The
  // unref then drops the reference held since g_source_new; attaching took one of its own.
  g_source_destroy(source_);
  g_source_unref(source_);
  XCloseDisplay(display_);
}

unsigned long X11Connection::atom(const std::string& name) {
  auto found = atoms_.find(name);
  if (found != atoms_.end()) {
    return found->second;
  }
  // False creates the atom if the name is new. Atoms last as long as the server, so cached values
  // don't go stale.
  const Atom value = XInternAtom(display_, name.c_str(), False);
  atoms_.emplace(name, value);
  return value;
}

xcb_connection_t* X11Connection::readerConnection() {
  if (!reader_) {
    // xcb_connect returns an object even on failure, and that too must be disconnected. The member
    // then stays null, so the next call tries again.
    xcb_connection_t* connection = xcb_connect(DisplayString(display_), nullptr);
    if (xcb_connection_has_error(connection)) {
      xcb_disconnect(connection);
      return nullptr;
    }
    reader_ = connection;
  }
  return reader_;
}

int X11Connection::addEventHandler(EventHandler handler) {
  // Ids only grow and the map is sorted by id, which is what gives delivery in registration order.
  const int id = next_handler_id_++;
  handlers_.emplace(id, std::move(handler));
  return id;
}

void X11Connection::removeEventHandler(int id) {
  handlers_.erase(id);
}

void X11Connection::dispatchPending() {
  while (XPending(display_) > 0) {
    XEvent event;
    XNextEvent(display_, &event);
    // A handler may remove itself or another one while the event is being delivered.
    std::vector<int> ids;
    // Each event goes to the handlers registered when it was read: one added during delivery waits
    // for the next event, and one removed is skipped by the lookup below.
    for (const auto& [id, handler] : handlers_) {
      ids.push_back(id);
    }
    for (int id : ids) {
      auto found = handlers_.find(id);
      if (found != handlers_.end()) {
        // The copy keeps the callable alive if the handler removes itself while running.
        const EventHandler handler = found->second;
        handler(event);
      }
    }
  }
}

}  // namespace platform
