/*
 * Builds the viewer window from its Qt Designer description. loadWindow opens the bundled
 * description and hands it to the loader, which calls createWidget for the widgets it meets. Five
 * class names make the viewer's own widgets, and other names go to Qt's loader.
 */
#include "lumora/window/lumora_ui_loader.h"

#include <QFile>

#include "lumora/host/lumora_controller.h"
#include "lumora/host/lumora_resources.h"
#include "lumora/widgets/buttons_container_view.h"
#include "lumora/widgets/hover_image_button.h"
#include "lumora/widgets/side_view.h"
#include "lumora/widgets/thumbnail_strip.h"
#include "lumora/window/canvas_view.h"
#include "platform/base/log.h"

namespace lumora {

std::unique_ptr<QWidget> LumoraUiLoader::loadWindow() {
  const QString path = resourcePath("Lumora.ui");
  platform::logf("[Lumora] nibpath is %s", path.isEmpty() ? "(null)" : path.toUtf8().constData());
  QFile file(path);
  std::unique_ptr<QWidget> window;
  // A missing path, a file that cannot be opened and a description the loader rejects all end in a
  // null window, which the caller must check for.
  if (!path.isEmpty() && file.open(QIODevice::ReadOnly)) {
    LumoraUiLoader loader;
    window.reset(loader.load(&file));
  }
  platform::logLine(window ? "[Lumora] initWithWindowNibPath success"
                           : "[Lumora] initWithWindowNibPath failed");
  return window;
}

QWidget* LumoraUiLoader::createWidget(const QString& class_name,
                                      QWidget* parent,
                                      const QString& name) {
  QWidget* widget = nullptr;
  if (class_name == "CanvasView") {
    widget = new CanvasView(parent);
  } else if (class_name == "SideView") {
    widget = new SideView(parent);
  } else if (class_name == "HoverImageButton") {
    widget = new HoverImageButton(parent);
  } else if (class_name == "ButtonsContainerView") {
    widget = new ButtonsContainerView(parent);
  } else if (class_name == "ThumbnailStrip") {
    widget = new ThumbnailStrip(parent);
  } else {
    return QUiLoader::createWidget(class_name, parent, name);
  }
  // The window controller looks its views up by this name.
  widget->setObjectName(name);
  return widget;
}

}  // namespace lumora
