/*
 * Turns a colour into a pixel value using the channel masks of the window's visual, then sets it
 * as the X11 background, giving up quietly if the display, window or visual does not fit.
 */
#include "platform/ui/window_system_background.h"

#include <QtGui/qguiapplication_platform.h>
#include <QGuiApplication>
#include <QWidget>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace ui {
namespace {

// `colour` as a pixel of a true-colour visual: each channel scaled into its mask.
unsigned long pixelOf(const Visual& visual, const QColor& colour) {
  // With mask 0xf800 and value 200, the loop gives shift 11 and mask 31; 200 * 31 / 255 is 24,
  // placed at bit 11. A zero mask ends the loop at once and yields 0.
  const auto channel = [](unsigned long mask, int value) {
    int shift = 0;
    while (mask && !(mask & 1)) {
      mask >>= 1;
      ++shift;
    }
    return (static_cast<unsigned long>(value) * mask / 255) << shift;
  };
  return channel(visual.red_mask, colour.red()) | channel(visual.green_mask, colour.green()) |
         channel(visual.blue_mask, colour.blue());
}

}  // namespace

void setWindowSystemBackground(QWidget* window, const QColor& colour) {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  Display* display = x11 ? x11->display() : nullptr;
  if (!window || !display) {
    return;
  }
  const auto native = static_cast<Window>(window->winId());
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display, native, &attributes) || !attributes.visual ||
      attributes.visual->c_class != TrueColor) {
    return;
  }
  // The new background does not repaint what is already on screen; the server uses it at the next
  // exposure or clear.
  XSetWindowBackground(display, native, pixelOf(*attributes.visual, colour));
  XFlush(display);
}

}  // namespace ui
