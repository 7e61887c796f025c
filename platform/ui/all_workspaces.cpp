#include "platform/ui/all_workspaces.h"

#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QWidget>

#include "platform/ui/all_workspaces_x11.h"

namespace ui {
namespace {

// Sets the hint each time the window is shown: the native window is made anew whenever Qt
// re-creates it (a change of window flags), and the hint must be there before it is mapped.
class AllWorkspacesHint : public QObject {
 public:
  explicit AllWorkspacesHint(QWidget* window) : QObject(window) {
    window->installEventFilter(this);
  }

 protected:
  // QObject:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      auto* window = static_cast<QWidget*>(watched);
      if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        setAllWorkspacesX11(window);
      }
    }
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

void joinAllWorkspaces(QWidget* window) {
  if (!window->findChild<AllWorkspacesHint*>(QString(), Qt::FindDirectChildrenOnly)) {
    new AllWorkspacesHint(window);  // owned by the window
  }
}

}  // namespace ui
