/*
 * Sends a _NET_WM_DESKTOP client message over Qt's own X connection, and does nothing where Qt has
 * none.
 */
#include "platform/ui/all_workspaces_x11.h"

#include <QtGui/qguiapplication_platform.h>
#include <QGuiApplication>
#include <QWidget>

#include <X11/Xlib.h>

namespace ui {

void setAllWorkspacesX11(QWidget* window) {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  Display* display = x11 ? x11->display() : nullptr;
  if (!display) {
    return;
  }
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = static_cast<Window>(window->winId());
  event.xclient.message_type = XInternAtom(display, "_NET_WM_DESKTOP", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = 0xFFFFFFFFl;  // all desktops
  event.xclient.data.l[1] = 1;            // from a normal application
  // The window manager listens on the root window with these masks, so the message goes there and
  // names its target in the window field.
  XSendEvent(display, DefaultRootWindow(display), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &event);
  // Xlib buffers requests; unflushed, this one could wait for later traffic.
  XFlush(display);
}

}  // namespace ui
