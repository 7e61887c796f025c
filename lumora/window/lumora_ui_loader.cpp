/*
 * Builds the viewer's widget tree from the "Lumora.ui" description and keeps at most one window
 * built ahead. prepareWindow queues an idle step that fills a process-wide slot; loadWindow takes
 * the window out of that slot when it came from the same path, and otherwise reads the description
 * on the spot. Both go through readWindow, where createWidget maps class names to the viewer's own
 * widgets. The slot has no lock, so both calls belong on the main thread.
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
#include "platform/base/idle_steps.h"
#include "platform/base/log.h"

namespace lumora {

namespace {

// The window prepareWindow built, with the description it came from. Never destroyed: a widget
// must not outlive the application, which lives as long as the process.
struct PreparedWindow {
  QString path;
  std::unique_ptr<QWidget> window;
  // Set from the queueing of the idle step until it runs, so repeated calls of prepareWindow queue
  // one step only.
  bool pending = false;
};

PreparedWindow& prepared() {
  static auto* window = new PreparedWindow;
  return *window;
}

std::unique_ptr<QWidget> readWindow(const QString& path) {
  QFile file(path);
  if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
    return nullptr;
  }
  LumoraUiLoader loader;
  return std::unique_ptr<QWidget>(loader.load(&file));
}

}  // namespace

std::unique_ptr<QWidget> LumoraUiLoader::loadWindow() {
  const QString path = resourcePath("Lumora.ui");
  platform::logf("[Lumora] nibpath is %s", path.isEmpty() ? "(null)" : path.toUtf8().constData());
  PreparedWindow& ready = prepared();
  // Moving the pointer out empties the slot, so a prepared window is handed out once.
  std::unique_ptr<QWidget> window =
      ready.window && ready.path == path ? std::move(ready.window) : readWindow(path);
  ready.window.reset();  // one for another bundle is of no use any more
  platform::logLine(window ? "[Lumora] initWithWindowNibPath success"
                           : "[Lumora] initWithWindowNibPath failed");
  return window;
}

void LumoraUiLoader::prepareWindow() {
  if (prepared().window || prepared().pending) {
    return;
  }
  prepared().pending = true;
  platform::runInIdleSteps({[] {
    PreparedWindow& ready = prepared();
    ready.pending = false;
    ready.path = resourcePath("Lumora.ui");
    ready.window = readWindow(ready.path);
    return false;
  }});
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
  // Qt's loader names the widgets it makes itself; these need it done here, since the controller
  // finds them by object name.
  widget->setObjectName(name);
  return widget;
}

}  // namespace lumora
