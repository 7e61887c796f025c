#include "platform/ui/compositing_watch.h"

#include <QGuiApplication>

#include "platform/ui/compositing_watch_x11.h"

namespace ui {

CompositingWatch& CompositingWatch::instance() {
  static auto* watch = new CompositingWatch;  // lives as long as the process
  return *watch;
}

CompositingWatch::CompositingWatch() {
  // Elsewhere (offscreen windows, Wayland) translucency always composes.
  if (QGuiApplication::platformName() == QLatin1String("xcb")) {
    active_ = watchCompositingManagerX11(this, [this](bool active) { update(active); });
  }
}

void CompositingWatch::update(bool active) {
  if (active != active_) {
    active_ = active;
    emit activeChanged(active);
  }
}

}  // namespace ui
