#pragma once

#include <QObject>
#include <QPointF>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "trellis/base/wnd_param.h"
#include "trellis/trellis.h"
#include "trellis/ui/base_window.h"
#include "trellis/ui/protected_construction.h"

namespace trellis {

// The controller that a dialog's manager keeps: it makes the dialog's window once (initWindow),
// gives it the common look, and for each request hands the data to the window's content view
// and places the window by the request's anchor point and its `location` corner.
// Controllers are made with create<T>(), which finishes construction once the subclass exists.
class BaseWndController : public QObject {
  Q_OBJECT

 public:
  template <typename T, typename... Args>
  static std::unique_ptr<T> create(Args&&... args) {
    auto controller = constructProtected<T>(std::forward<Args>(args)...);
    static_cast<BaseWndController*>(controller.get())->setWindowAttr();
    return controller;
  }

  ~BaseWndController() override;
  BaseWndController(const BaseWndController&) = delete;
  BaseWndController& operator=(const BaseWndController&) = delete;

  double radius() const { return radius_; }
  void setRadius(double radius) { radius_ = radius; }
  int32_t location() const { return location_; }
  void setLocation(int32_t location) { location_ = location; }
  bool isWindowCanMove() const { return isWindowCanMove_; }
  void setIsWindowCanMove(bool value) { isWindowCanMove_ = value; }
  QPointF point() const { return point_; }

  BaseWindow* window() const { return window_.get(); }

  // The entry of every manager: passes the data on, places the window (a null `param` leaves it
  // where it is) and brings it to the front as the key window.
  void show(const WndParam* param,
            const std::string& extra_param,
            HostCallback callback,
            void* user_data);
  void setData(const std::string& extra_param, HostCallback callback, void* user_data);
  void setWindowFrame(const WndParam* param);
  void setWndFrameOrigin();
  // As the window's delegate.
  void windowDidResize();
  // Moves the window vertically so that its anchored edge is at `y`.
  void resetWindowY(double y);

 protected:
  BaseWndController();

  // Hooks.
  // Creates the window when there is none yet and sets location, radius and isWindowCanMove.
  virtual void initWindow() {}
  // Adjusts the window's frame before the look is applied.
  virtual void initWindowFrame() {}

  void setWindowAttr();
  // The frame hook and the look, when there is a window.
  void initWindowAttr();
  // Replaces the window (the old one goes once its events are done); the controller becomes the
  // new window's delegate.
  void setWindow(std::unique_ptr<BaseWindow> window);

 private:
  QPointF point_;
  bool isWindowCanMove_ = true;
  int32_t location_ = 1;
  double radius_ = 0;
  std::unique_ptr<BaseWindow> window_;
};

}  // namespace trellis
