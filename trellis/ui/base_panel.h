#pragma once

#include <QObject>
#include <QPointF>
#include <QRectF>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "platform/ui/view.h"
#include "trellis/base/wnd_param.h"
#include "trellis/trellis.h"
#include "trellis/ui/protected_construction.h"
#include "trellis/ui/size_change.h"

namespace ui {
class LocalEventMonitor;
}

namespace trellis {

class BaseView;

// A floating panel that places itself by its anchor point and `location` corner, without a
// controller; it closes itself when it loses the focus. It is a notification to the desktop
// unless a subclass's constructor sets another role (ui::setWindowRole). A subclass sets its
// options in initParam and builds its content view in initView. Panels are made with
// create<T>(...), which finishes construction once the subclass exists.
class BasePanel : public ui::View {
  Q_OBJECT

 public:
  static constexpr int32_t kDefaultLocation = 4;
  static constexpr double kDefaultRadius = 10.0;

  template <typename T, typename... Args>
  static std::unique_ptr<T> create(Args&&... args) {
    auto panel = constructProtected<T>(std::forward<Args>(args)...);
    static_cast<BasePanel*>(panel.get())->finishConstruction();
    return panel;
  }

  ~BasePanel() override;

  double radius() const { return radius_; }
  void setRadius(double radius) { radius_ = radius; }
  int32_t location() const { return location_; }
  void setLocation(int32_t location) { location_ = location; }
  bool isRegisterKeyState() const { return isRegisterKeyState_; }
  void setIsRegisterKeyState(bool value) { isRegisterKeyState_ = value; }
  QPointF point() const { return point_; }
  BaseView* contentView() const { return contentView_; }

  using QWidget::show;
  // Passes the data to the content view, places the panel by the record's point (location 0
  // counts as 1) and brings it to the front as the key window.
  void show(const WndParam* param,
            const std::string& extra_param,
            HostCallback callback,
            void* user_data);
  void setData(const std::string& extra_param, HostCallback callback, void* user_data);
  void setWndFrameOrigin();
  void windowDidResize();

  void registerKeyStateEventTap();
  void cancelRegisterKeyEvent();
  bool hasOutsideClickMonitor() const { return eventTap_ != nullptr; }

  // Closes the panel when it is visible.
  virtual void windowDidResignKey(QWidget* window);

 protected:
  // `content_rect`: the panel's frame in bottom-left screen coordinates.
  explicit BasePanel(const QRectF& content_rect);

  // Hooks.
  // Sets radius 10 and location 4.
  virtual void initParam();
  // Builds the content (setContentView). The base builds nothing.
  virtual void initView(const QRectF& content_rect);

  void setContentView(std::unique_ptr<BaseView> view);
  // The look: rounded, clipped content; clear background; floats above normal windows.
  void setupView();

  // QWidget:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void finishConstruction();

  QPointF point_;
  std::unique_ptr<ui::LocalEventMonitor> eventTap_;
  std::unique_ptr<QObject> resignationObserver_;
  bool isRegisterKeyState_ = false;
  int32_t location_ = kDefaultLocation;
  double radius_ = kDefaultRadius;
  BaseView* contentView_ = nullptr;  // owned as a child widget
  const QRectF content_rect_;
  SizeChange size_change_;
};

}  // namespace trellis
