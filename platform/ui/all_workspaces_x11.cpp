#include "platform/ui/all_workspaces_x11.h"

#include <QtGui/qguiapplication_platform.h>
#include <QGuiApplication>
#include <QWidget>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace ui {

void setAllWorkspacesX11(QWidget* window) {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  Display* display = x11 ? x11->display() : nullptr;
  if (!display) {
    return;
  }
  const unsigned long all_desktops = 0xFFFFFFFFul;
  const Atom desktop = XInternAtom(display, "_NET_WM_DESKTOP", False);
  XChangeProperty(display, static_cast<Window>(window->winId()), desktop, XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(&all_desktops), 1);
  XFlush(display);
}

}  // namespace ui
