#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

struct _XDisplay;
struct xcb_connection_t;
union _XEvent;
struct _GSource;

namespace platform {

// A Wayland session: X11 clients there reach only the other X11 clients (XWayland's).
bool isWaylandSession();

// Makes Xlib safe for connections used on several threads; before any other Xlib call.
void initX11Threads();

// The agent's own Xlib connection; its events are dispatched from the default GLib main context
// to the handlers registered here, in registration order.
class X11Connection {
 public:
  using EventHandler = std::function<void(const _XEvent&)>;

  // Opens the display named by $DISPLAY: the X server, or in a Wayland session its XWayland
  // server, whose grabs reach only its X11 clients. No connection (and a log line saying why)
  // without a display.
  static std::unique_ptr<X11Connection> open();

  ~X11Connection();
  X11Connection(const X11Connection&) = delete;
  X11Connection& operator=(const X11Connection&) = delete;

  _XDisplay* display() const { return display_; }
  unsigned long rootWindow() const { return root_; }
  // Interned atom, cached.
  unsigned long atom(const std::string& name);

  // A second connection to the same display, for reads that ask many questions at once and
  // wait for all the answers in one round trip (Xlib waits for each); opened on first use, null
  // when it cannot be.
  xcb_connection_t* readerConnection();

  int addEventHandler(EventHandler handler);
  void removeEventHandler(int id);

  // Reads and dispatches every event the server has sent so far.
  void dispatchPending();

 private:
  explicit X11Connection(_XDisplay* display);

  _XDisplay* display_;
  unsigned long root_;
  _GSource* source_ = nullptr;
  xcb_connection_t* reader_ = nullptr;
  std::map<std::string, unsigned long> atoms_;
  std::map<int, EventHandler> handlers_;
  int next_handler_id_ = 1;
};

}  // namespace platform
