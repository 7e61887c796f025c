#pragma once

#include <QObject>
#include <QRectF>

#include <memory>
#include <string>
#include <utility>

#include "platform/ui/view.h"
#include "trellis/trellis.h"
#include "trellis/ui/protected_construction.h"
#include "trellis/ui/size_change.h"

namespace ui {
class LocalEventMonitor;
}

namespace trellis {

class BaseView;

// The borderless window that almost every dialog uses. It makes its content view through
// getContentView, passes requests, resizes and the keys no control took to it, closes on Escape
// the view does not answer and, when
// isRegisterKeyState is set in getContentView, tells windowDidResignKey when the user turns to
// another window. It is a dialog to the desktop; a subclass for another role (a tip) calls
// ui::setWindowRole in its constructor. Windows are made with create<T>(...), which finishes
// construction once the subclass exists.
class BaseWindow : public ui::View {
  Q_OBJECT

 public:
  template <typename T, typename... Args>
  static std::unique_ptr<T> create(Args&&... args) {
    auto window = constructProtected<T>(std::forward<Args>(args)...);
    static_cast<BaseWindow*>(window.get())->finishConstruction();
    return window;
  }

  ~BaseWindow() override;

  BaseView* contentView() const { return contentView_; }
  bool isRegisterKeyState() const { return isRegisterKeyState_; }
  void setIsRegisterKeyState(bool value) { isRegisterKeyState_ = value; }

  // Borderless windows may take the keyboard focus.
  virtual bool canBecomeKeyWindow() const { return true; }

  void setData(const std::string& extra_param, HostCallback callback, void* user_data);
  void windowDidResize();

  // Close-on-deactivate: the outside-click monitor and the focus-loss observer, and the removal
  // of the monitor (the observer stays as long as the window). A window shown again after its
  // close registers again, and then no focus loss of its earlier showing reaches it.
  void registerKeyStateEventTap();
  void cancelRegisterKeyEvent();
  bool hasOutsideClickMonitor() const { return eventTap_ != nullptr; }

  // Hook: the window lost the focus to another window or an outside click. `window` is this
  // window. The base does nothing; a hook that acts checks first that the window is visible.
  virtual void windowDidResignKey(QWidget* window);

 signals:
  // The window's size changed and its content view already has the new size.
  void didResize();

 protected:
  // `content_rect`: the window's frame in bottom-left screen coordinates.
  explicit BaseWindow(const QRectF& content_rect);

  // Hook: the content view for the content rectangle, or none. Set isRegisterKeyState here to
  // close on focus loss.
  virtual std::unique_ptr<BaseView> getContentView(const QRectF& content_rect);

  // QWidget:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void finishConstruction();

  BaseView* contentView_ = nullptr;  // owned as a child widget
  std::unique_ptr<ui::LocalEventMonitor> eventTap_;
  std::unique_ptr<QObject> resignationObserver_;
  bool isRegisterKeyState_ = false;
  const QRectF content_rect_;
  SizeChange size_change_;
};

}  // namespace trellis
