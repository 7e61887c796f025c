#include "platform/ui/all_workspaces.h"

#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QWidget>
#include <QWindow>

#include "platform/ui/all_workspaces_x11.h"

namespace ui {
namespace {

// Asks once each showing has been mapped (its first expose): the window manager takes the request
// only for a window it manages, forgets it when the window is withdrawn, and Qt makes a new
// native window when the flags change.
class AllWorkspacesHint : public QObject {
 public:
  static constexpr char kName[] = "ui_all_workspaces_hint";

  explicit AllWorkspacesHint(QWidget* window) : QObject(window), window_(window) {
    setObjectName(kName);
    window_->installEventFilter(this);
  }

 protected:
  // QObject:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == window_ && event->type() == QEvent::Show && window_->windowHandle()) {
      window_->windowHandle()->installEventFilter(this);
      pending_ = true;
    } else if (pending_ && watched == window_->windowHandle() && event->type() == QEvent::Expose &&
               window_->windowHandle()->isExposed()) {
      pending_ = false;
      setAllWorkspacesX11(window_);
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QWidget* window_;
  bool pending_ = false;
};

}  // namespace

void joinAllWorkspaces(QWidget* window) {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) {
    return;  // no workspaces to join
  }
  if (!window->findChild<QObject*>(AllWorkspacesHint::kName, Qt::FindDirectChildrenOnly)) {
    new AllWorkspacesHint(window);  // owned by the window
  }
}

}  // namespace ui
