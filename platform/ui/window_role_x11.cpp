/*
 * Writes three properties straight onto a native window: its type, its state list and its class.
 * The type and the class are replaced outright, while the state list is read first and extended,
 * so states already there survive. The final flush sends the requests to the server, and nothing
 * is written without an X11 display.
 */
#include "platform/ui/window_role_x11.h"

#include <QtGui/qguiapplication_platform.h>
#include <QGuiApplication>
#include <QWidget>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/ui/window_class.h"

namespace ui {
namespace {

const char* typeAtomName(WindowRole role) {
  switch (role) {
    case WindowRole::kDialog:
      return "_NET_WM_WINDOW_TYPE_DIALOG";
    case WindowRole::kPopupMenu:
      return "_NET_WM_WINDOW_TYPE_POPUP_MENU";
    case WindowRole::kNotification:
      return "_NET_WM_WINDOW_TYPE_NOTIFICATION";
    case WindowRole::kTip:
      return "_NET_WM_WINDOW_TYPE_TOOLTIP";
  }
  return "_NET_WM_WINDOW_TYPE_DIALOG";
}

// The atoms of the window's _NET_WM_STATE so far (Qt keeps what it finds there when it adds
// its own states at the map).
std::vector<Atom> currentStates(Display* display, Window window, Atom state) {
  // Stays empty when the property is missing, has another type or cannot be read, so the caller
  // then starts from a blank list.
  std::vector<Atom> states;
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long remaining = 0;
  unsigned char* data = nullptr;
  // The length counts 32-bit units, so at most 1024 atoms are read; False leaves the property in
  // place.
  if (XGetWindowProperty(display, window, state, 0, 1024, False, XA_ATOM, &type, &format, &count,
                         &remaining, &data) == Success &&
      data) {
    // Xlib hands back format 32 data as an array of longs, even where a long has 64 bits, which is
    // why it can be read as Atom values.
    if (type == XA_ATOM && format == 32) {
      const auto* atoms = reinterpret_cast<const Atom*>(data);
      states.assign(atoms, atoms + count);
    }
    XFree(data);
  }
  return states;
}

}  // namespace

void applyWindowRoleX11(QWidget* window, WindowRole role) {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  Display* display = x11 ? x11->display() : nullptr;
  if (!display) {
    return;
  }
  const auto native = static_cast<Window>(window->winId());

  // The role's type, with the type every window manager knows as the fallback.
  const Atom types[] = {XInternAtom(display, typeAtomName(role), False),
                        XInternAtom(display, "_NET_WM_WINDOW_TYPE_NORMAL", False)};
  // The list is in order of preference: a window manager takes the first type it knows.
  XChangeProperty(display, native, XInternAtom(display, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(types), 2);

  const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
  std::vector<Atom> states = currentStates(display, native, state);
  for (const char* name : {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"}) {
    const Atom skip = XInternAtom(display, name, False);
    // A window shown again already carries both atoms, so nothing is added twice. A list holding
    // one other state grows to three entries the first time and stays at three.
    if (std::find(states.begin(), states.end(), skip) == states.end()) {
      states.push_back(skip);
    }
  }
  XChangeProperty(display, native, state, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(states.data()),
                  static_cast<int>(states.size()));

  const WindowClass window_class = hostWindowClass();
  // WM_CLASS holds two strings, instance then class, each ended by a null byte: "app" and "App"
  // make the 8 bytes app\0App\0. The size is passed explicitly because the first null does not end
  // the data.
  std::string hint = window_class.instance;
  hint.push_back('\0');
  hint += window_class.class_name;
  hint.push_back('\0');
  XChangeProperty(display, native, XA_WM_CLASS, XA_STRING, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(hint.data()),
                  static_cast<int>(hint.size()));
  // Before Qt's map request, which goes out on the same connection.
  XFlush(display);
}

}  // namespace ui
