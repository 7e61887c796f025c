/*
 * Picks the source by Qt's platform name: XInput2 on xcb, which may still fail, and null
 * elsewhere.
 */
#include "platform/ui/global_input_source.h"

#include <QGuiApplication>

#include "platform/ui/global_input_source_x11.h"

namespace ui {

std::unique_ptr<GlobalInputSource> GlobalInputSource::create(Sink sink) {
  if (QGuiApplication::platformName() == QLatin1String("xcb")) {
    return XInputRawEventSource::create(std::move(sink));
  }
  return nullptr;
}

}  // namespace ui
