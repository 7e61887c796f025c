#include "platform/ui/window_role.h"

#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QWidget>
#include <QWindow>

#include <memory>

#include "platform/ui/window_role_x11.h"

namespace ui {
namespace {

bool onX11() {
  return QGuiApplication::platformName() == QLatin1String("xcb");
}

// Applies a window's role and transient parent to its native window each time it is shown,
// before it is mapped: Qt sends Show before it maps, and window managers read these at the map.
class WindowRoleHint : public QObject {
 public:
  static constexpr char kName[] = "ui_window_role_hint";

  static WindowRoleHint& of(QWidget* window) {
    auto* hint = window->findChild<WindowRoleHint*>(kName, Qt::FindDirectChildrenOnly);
    return hint ? *hint : *new WindowRoleHint(window);  // owned by the window
  }
  static const WindowRoleHint* find(const QWidget* window) {
    return window->findChild<WindowRoleHint*>(kName, Qt::FindDirectChildrenOnly);
  }

  WindowRole role = WindowRole::kDialog;

  void setNativeParent(uint64_t native_parent) {
    if (native_parent == native_parent_) {
      return;
    }
    native_parent_ = native_parent;
    if (QWindow* handle = window_->windowHandle();
        handle && parent_window_ && handle->transientParent() == parent_window_.get()) {
      handle->setTransientParent(nullptr);
    }
    parent_window_.reset();
  }

 protected:
  // QObject:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == window_ && event->type() == QEvent::Show && onX11()) {
      applyTransientParent();
      applyWindowRoleX11(window_, role);
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  explicit WindowRoleHint(QWidget* window) : QObject(window), window_(window) {
    setObjectName(kName);
    window_->installEventFilter(this);
  }

  void applyTransientParent() {
    QWindow* handle = window_->windowHandle();
    if (!handle || !native_parent_) {
      return;
    }
    if (!parent_window_) {
      parent_window_.reset(QWindow::fromWinId(static_cast<WId>(native_parent_)));
    }
    if (parent_window_) {
      handle->setTransientParent(parent_window_.get());
    }
  }

  QWidget* window_;
  uint64_t native_parent_ = 0;
  // The host's window as Qt sees a foreign one; only the transient link uses it.
  std::unique_ptr<QWindow> parent_window_;
};

}  // namespace

void setWindowRole(QWidget* window, WindowRole role) {
  WindowRoleHint::of(window).role = role;
  // Qt tells the window system a dialog's or a tool window's type and keeps both transient;
  // the X11 half then names the exact type.
  const Qt::WindowType type = role == WindowRole::kDialog ? Qt::Dialog : Qt::Tool;
  if (window->windowType() != type) {
    window->setWindowFlags((window->windowFlags() & ~Qt::WindowType_Mask) | type);
  }
}

WindowRole windowRole(const QWidget* window) {
  const WindowRoleHint* hint = WindowRoleHint::find(window);
  return hint ? hint->role : WindowRole::kDialog;
}

void setTransientFor(QWidget* window, uint64_t native_parent) {
  WindowRoleHint::of(window).setNativeParent(native_parent);
}

}  // namespace ui
