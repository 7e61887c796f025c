/*
 * Looks at the X server named by DISPLAY through one connection held for the object's lifetime.
 * Docked icons are found by walking the window tree from the root and comparing each window's
 * process id with the two wanted; a window found this way can then be photographed. Callers check
 * opened() first, as the queries use the connection unchecked.
 */
#include "tests/e2e/bridges/tray_display.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <string>

namespace bridges_test {
namespace {

Display* x(void* display) {
  return static_cast<Display*>(display);
}

int ignoreErrors(Display*, XErrorEvent*) {
  return 0;  // a window that went away while it was looked at
}

}  // namespace

TrayDisplay::TrayDisplay() : display_(XOpenDisplay(nullptr)) {
  // The handler applies to the whole process. Xlib's default one would exit the test when a window
  // vanishes between two requests.
  XSetErrorHandler(&ignoreErrors);
}

TrayDisplay::~TrayDisplay() {
  if (display_) {
    XCloseDisplay(x(display_));
  }
}

bool TrayDisplay::trayHasOwner() const {
  const std::string name = "_NET_SYSTEM_TRAY_S" + std::to_string(DefaultScreen(x(display_)));
  return XGetSelectionOwner(x(display_), XInternAtom(x(display_), name.c_str(), False)) != None;
}

std::optional<long> TrayDisplay::pidOf(unsigned long window) const {
  Atom type;
  int format;
  unsigned long count;
  unsigned long after;
  unsigned char* data = nullptr;
  std::optional<long> pid;
  if (XGetWindowProperty(x(display_), window, XInternAtom(x(display_), "_NET_WM_PID", False), 0, 1,
                         False, XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
      data && count == 1) {
    // Xlib hands out 32-bit property items as an array of long, even where long has 64 bits.
    pid = *reinterpret_cast<long*>(data);
  }
  if (data) {
    XFree(data);
  }
  return pid;
}

std::vector<unsigned long> TrayDisplay::windowsOfInside(long pid, long container) const {
  std::vector<unsigned long> found;
  walk(DefaultRootWindow(x(display_)), false, pid, container, found);
  return found;
}

void TrayDisplay::walk(unsigned long window,
                       bool inside,
                       long pid,
                       long container,
                       std::vector<unsigned long>& found) const {
  const std::optional<long> owner = pidOf(window);
  // Passed by value, the flag reaches descendants but not siblings. With container 200 and pid
  // 100, a window of 200 sets it, a child without a process id keeps it, and a window of 100 below
  // that is found.
  inside = inside || owner == container;
  if (inside && owner == pid) {
    found.push_back(window);
  }
  Window root;
  Window parent;
  Window* children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(x(display_), window, &root, &parent, &children, &count)) {
    return;
  }
  for (unsigned int i = 0; i < count; ++i) {
    walk(children[i], inside, pid, container, found);
  }
  if (children) {
    XFree(children);
  }
}

QImage TrayDisplay::photograph(unsigned long window) const {
  XWindowAttributes attributes;
  // XGetImage fails on a window that is not viewable.
  if (!XGetWindowAttributes(x(display_), window, &attributes) ||
      attributes.map_state != IsViewable) {
    return {};
  }
  XImage* image =
      XGetImage(x(display_), window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
  if (!image) {
    return {};
  }
  QImage copy(attributes.width, attributes.height, QImage::Format_RGB32);
  for (int row = 0; row < attributes.height; ++row) {
    for (int column = 0; column < attributes.width; ++column) {
      // Sets the opaque alpha byte of Format_RGB32: 0x102030 becomes 0xff102030.
      copy.setPixel(column, row, static_cast<QRgb>(XGetPixel(image, column, row)) | 0xff000000u);
    }
  }
  XDestroyImage(image);
  return copy;
}

}  // namespace bridges_test
