#pragma once

#include <QPointF>
#include <QRectF>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "platform/ui/input_event.h"
#include "platform/ui/tracking_area.h"
#include "platform/ui/view.h"
#include "trellis/trellis.h"
#include "trellis/ui/protected_construction.h"

class QKeyEvent;

namespace ui {
class GlobalEventMonitor;
class LocalEventMonitor;
class OneShotTimer;
}  // namespace ui

namespace trellis {

// The base of every dialog's content view: the link back to the host for the current request
// (DoCallBack) and the pointer and timing machinery of popups that close themselves.
//
// A subclass builds its controls in initView, reads the request in parseData, refreshes in
// updateView and says what a click or the auto-close does in doClickAction and runCloseEvent.
// Views are made with create<T>(...), which finishes construction once the subclass exists.
class BaseView : public ui::View, public ui::TrackingArea::Owner {
  Q_OBJECT

 public:
  // Input that arms the auto-close: left and right presses, moves, left and right drags, key
  // presses and releases, modifier changes.
  static constexpr ui::EventMask kMonitorEventMask = 7402;
  static constexpr double kDefaultDelayTime = 6.0;
  // A release closer than this to its press, in each axis, is a click.
  static constexpr double kClickDistance = 3.0;

  template <typename T, typename... Args>
  static std::unique_ptr<T> create(Args&&... args) {
    auto view = constructProtected<T>(std::forward<Args>(args)...);
    static_cast<BaseView*>(view.get())->finishConstruction();
    return view;
  }

  ~BaseView() override;

  bool isHasMonitorEvent() const { return isHasMonitorEvent_; }
  void setIsHasMonitorEvent(bool value) { isHasMonitorEvent_ = value; }
  bool isDelayCloseInView() const { return isDelayCloseInView_; }
  void setIsDelayCloseInView(bool value) { isDelayCloseInView_ = value; }
  double delayTime() const { return delayTime_; }
  void setDelayTime(double seconds) { delayTime_ = seconds; }
  bool autoClose() const { return autoClose_; }
  void setAutoClose(bool value) { autoClose_ = value; }
  HostCallback callback() const { return callback_; }
  void setCallback(HostCallback callback) { callback_ = callback; }
  void* userdata() const { return userdata_; }
  void setUserdata(void* userdata) { userdata_ = userdata; }
  bool isMouseInside() const { return isMouseInside_; }
  bool isCloseTimerPending() const;

  // One request: remembers the host's callback and user data, parses and shows the data, and
  // restarts the auto-close machinery.
  void setData(const std::string& extra_param, HostCallback callback, void* user_data);

  // Calls the host back with (command, data, its byte length, user data) on the main thread.
  void DoCallBack(int32_t command, const std::string& data);
  void DoCallBack(int32_t command);

  // The auto-close timer.
  void updateCloseTimer();
  void cancelCloseTimer();
  void runAutoCloseEvent();

  // The input monitors that arm the auto-close after the user's first input.
  void initMonitorEvent();
  void handleMonitorEvent();
  void updateEvent();
  void cancelEvent();

  void createTrackingArea();
  void appWillTerminate();

  // Hook: the window was resized.
  virtual void windowDidResize() {}

  // Hook: a key that no control of the view took, before the window handles it (Escape closes
  // the window). Returns true when the view answered the key. Base: false.
  virtual bool keyDown(const QKeyEvent& event);

 protected:
  explicit BaseView(const QRectF& frame);

  // Hooks.
  // Builds the controls; may set isHasMonitorEvent, isDelayCloseInView, delayTime, autoClose.
  virtual void initView() {}
  // Reads the request's JSON; the base reads nothing.
  virtual bool parseData(const std::string& extra_param);
  virtual void updateView() {}
  // What the auto-close does, normally closing the window.
  virtual void runCloseEvent() {}
  virtual void doClickAction(const QPointF& point_in_window);
  virtual void doMouseEntered(const QPointF& point_in_window);
  virtual void doMouseExited(const QPointF& point_in_window);
  virtual void doMouseDragged(const QPointF& offset);
  virtual ui::EventMask GetMonitorEventMask() const { return kMonitorEventMask; }

  // QWidget:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

  // ui::TrackingArea::Owner:
  void mouseEntered(const ui::PointerEvent& event) override;
  void mouseExited(const ui::PointerEvent& event) override;

 private:
  void finishConstruction();
  void removeMonitors();
  QPointF pointerInWindow(const QMouseEvent& event) const;
  QPointF windowOrigin() const;

  std::unique_ptr<ui::TrackingArea> trackingArea_;
  std::unique_ptr<ui::GlobalEventMonitor> eventMonitor_;
  std::unique_ptr<ui::LocalEventMonitor> eventLocalMonitor_;
  bool isMouseInside_ = false;
  bool isMouseDown_ = false;
  QPointF oldAnchorPoint_;
  QPointF oldWndOrigin_;
  bool isHasMonitorEvent_ = false;
  bool isDelayCloseInView_ = false;
  bool autoClose_ = false;
  double delayTime_ = kDefaultDelayTime;
  HostCallback callback_ = nullptr;  // not owned
  void* userdata_ = nullptr;         // not owned, passed back unchanged
  std::unique_ptr<ui::OneShotTimer> close_timer_;
};

}  // namespace trellis
