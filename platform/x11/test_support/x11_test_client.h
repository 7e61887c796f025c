#pragma once

// Test helpers: another X client with a window of its own, and a pointer driven through XTest
// the way a user (or xdotool) moves it. Each has its own connection, as separate programs would.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/base/main_thread.h"

namespace platform::testing {

// A top-level window of another client that records the pointer events it receives.
class X11TestWindow {
 public:
  X11TestWindow(int x, int y, int width, int height, const std::string& title, bool managed = true)
      : display_(XOpenDisplay(std::getenv("DISPLAY"))) {
    XSetWindowAttributes attributes{};
    attributes.override_redirect = managed ? False : True;
    attributes.event_mask =
        ButtonPressMask | ButtonReleaseMask | ButtonMotionMask | StructureNotifyMask | ExposureMask;
    attributes.background_pixel = WhitePixel(display_, DefaultScreen(display_));
    window_ = XCreateWindow(display_, DefaultRootWindow(display_), x, y, width, height, 0,
                            CopyFromParent, InputOutput, CopyFromParent,
                            CWOverrideRedirect | CWEventMask | CWBackPixel, &attributes);
    XSizeHints hints{};
    hints.flags = USPosition | PPosition | USSize;
    hints.x = x;
    hints.y = y;
    hints.width = width;
    hints.height = height;
    XSetWMNormalHints(display_, window_, &hints);
    setTitle(title);
    const long pid = getpid();
    XChangeProperty(display_, window_, atom("_NET_WM_PID"), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
    XClassHint class_hint{const_cast<char*>("testwindow"), const_cast<char*>("TestWindow")};
    XSetClassHint(display_, window_, &class_hint);
    XMapRaised(display_, window_);
    XFlush(display_);
  }

  ~X11TestWindow() {
    XDestroyWindow(display_, window_);
    XCloseDisplay(display_);
  }
  X11TestWindow(const X11TestWindow&) = delete;
  X11TestWindow& operator=(const X11TestWindow&) = delete;

  Window window() const { return window_; }
  Display* display() const { return display_; }

  void setTitle(const std::string& title) {
    XChangeProperty(display_, window_, atom("_NET_WM_NAME"), atom("UTF8_STRING"), 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(title.data()),
                    static_cast<int>(title.size()));
    XFlush(display_);
  }

  void setOpacity(double opacity) {
    const long value = static_cast<long>(opacity * 0xFFFFFFFFu);
    XChangeProperty(display_, window_, atom("_NET_WM_WINDOW_OPACITY"), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&value), 1);
    XFlush(display_);
  }

  // Asks the window manager to make this the active window.
  void activate() {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window_;
    event.xclient.message_type = atom("_NET_ACTIVE_WINDOW");
    event.xclient.format = 32;
    event.xclient.data.l[0] = 2;  // from a pager: honoured without focus-stealing checks
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display_, DefaultRootWindow(display_), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(display_);
  }

  // Root coordinates and size of the window's own area, wherever the window manager put it.
  void rootGeometry(int& x, int& y, int& width, int& height) {
    XWindowAttributes attributes{};
    XGetWindowAttributes(display_, window_, &attributes);
    Window child = None;
    XTranslateCoordinates(display_, window_, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
    width = attributes.width;
    height = attributes.height;
  }

  // Root coordinates of the middle of the window.
  void center(int& x, int& y) {
    int width = 0;
    int height = 0;
    rootGeometry(x, y, width, height);
    x += width / 2;
    y += height / 2;
  }

  // Asks the window manager to keep the window above the others.
  void keepAbove() {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window_;
    event.xclient.message_type = atom("_NET_WM_STATE");
    event.xclient.format = 32;
    event.xclient.data.l[0] = 1;  // add
    event.xclient.data.l[1] = static_cast<long>(atom("_NET_WM_STATE_ABOVE"));
    event.xclient.data.l[3] = 2;
    XSendEvent(display_, DefaultRootWindow(display_), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(display_);
  }

  // Reads what has arrived; pointer events are kept.
  void pump() {
    while (XPending(display_) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
      if (event.type == MapNotify) {
        mapped_ = true;
      } else if (event.type == ButtonPress || event.type == ButtonRelease ||
                 event.type == MotionNotify) {
        pointer_events_.push_back(event);
      }
    }
  }

  bool waitMapped() {
    return platform::runMainLoopUntil(
        [&] {
          pump();
          return mapped_;
        },
        5000);
  }

  const std::vector<XEvent>& pointerEvents() const { return pointer_events_; }
  int count(int type) const {
    int n = 0;
    for (const XEvent& event : pointer_events_) {
      n += event.type == type ? 1 : 0;
    }
    return n;
  }
  void clear() { pointer_events_.clear(); }

 private:
  Atom atom(const char* name) { return XInternAtom(display_, name, False); }

  Display* display_;
  Window window_ = 0;
  bool mapped_ = false;
  std::vector<XEvent> pointer_events_;
};

// The user's pointer, moved and clicked through XTest from a connection of its own.
class X11TestPointer {
 public:
  X11TestPointer() : display_(XOpenDisplay(std::getenv("DISPLAY"))) {}
  ~X11TestPointer() { XCloseDisplay(display_); }
  X11TestPointer(const X11TestPointer&) = delete;
  X11TestPointer& operator=(const X11TestPointer&) = delete;

  void moveTo(int x, int y) {
    XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
    XFlush(display_);
  }
  void press(unsigned int button = Button3) {
    XTestFakeButtonEvent(display_, button, True, CurrentTime);
    XFlush(display_);
  }
  void release(unsigned int button = Button3) {
    XTestFakeButtonEvent(display_, button, False, CurrentTime);
    XFlush(display_);
  }
  // Holds down or lets go of a key, such as XK_Alt_L or XK_Caps_Lock.
  void key(KeySym keysym, bool down) {
    XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, keysym), down, CurrentTime);
    XFlush(display_);
  }
  // Waits until the server has handled everything sent so far.
  void sync() { XSync(display_, False); }

 private:
  Display* display_;
};

}  // namespace platform::testing
