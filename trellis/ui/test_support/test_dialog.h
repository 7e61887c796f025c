/*
 * Bundles test doubles for the popup framework: a view that logs its hooks, a window and a panel
 * that host it, and a controller that makes the window. Options travel downwards, from
 * ControllerOptions through TestWindow to the view, and each object stores its share in its
 * constructor so that the hooks can read it later. Tests then read the results back through the
 * typed view() and testWindow() accessors and the public logs.
 */
#pragma once

#include <QPointF>
#include <QRectF>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "trellis/ui/base_panel.h"
#include "trellis/ui/base_view.h"
#include "trellis/ui/base_window.h"
#include "trellis/ui/base_wnd_controller.h"

namespace trellis::test {

// Options a dialog's view sets in initView.
struct ViewOptions {
  bool has_monitor_event = false;
  bool delay_close = false;
  bool auto_close = false;
  double delay_time = BaseView::kDefaultDelayTime;
};

// Coordinates lose their fraction towards zero, so (3.7, 8.2) reads "3,8" and tests can compare
// plain text.
inline std::string pointText(const QPointF& p) {
  return std::to_string(static_cast<int>(p.x())) + "," + std::to_string(static_cast<int>(p.y()));
}

// A content view that writes down each hook call; its auto-close closes the window.
class RecordingView : public BaseView {
 public:
  RecordingView(const QRectF& frame, ViewOptions options) : BaseView(frame), options_(options) {}

  // Hook calls in the order they arrived, with any argument after the name.
  std::vector<std::string> calls;

  size_t count(const std::string& prefix) const {
    size_t n = 0;
    for (const auto& call : calls) {
      // A result of 0 means the entry starts with the prefix, so "dragged" counts each drag
      // whatever its offset.
      n += call.rfind(prefix, 0) == 0 ? 1 : 0;
    }
    return n;
  }

 protected:
  // BaseView:
  void initView() override {
    // The settings below reach the base class through this hook, not the constructor, so they take
    // effect only once initView has run.
    calls.push_back("initView");
    setIsHasMonitorEvent(options_.has_monitor_event);
    setIsDelayCloseInView(options_.delay_close);
    setAutoClose(options_.auto_close);
    setDelayTime(options_.delay_time);
  }
  bool parseData(const std::string& extra_param) override {
    // Notes a close timer still running at the moment the data comes in, which lets a test tell
    // whether it was stopped beforehand.
    calls.push_back("parseData " + extra_param + (isCloseTimerPending() ? " (timer pending)" : ""));
    return true;
  }
  void updateView() override { calls.push_back("updateView"); }
  void runCloseEvent() override {
    // Recorded before closing, so the entry precedes anything that the close itself sets off.
    calls.push_back("runCloseEvent");
    window()->close();
  }
  void doClickAction(const QPointF& point) override {
    calls.push_back("click " + pointText(point));
  }
  void doMouseEntered(const QPointF& point) override {
    calls.push_back("entered " + pointText(point));
  }
  void doMouseExited(const QPointF& point) override {
    calls.push_back("exited " + pointText(point));
  }
  void doMouseDragged(const QPointF& offset) override {
    calls.push_back("dragged " + pointText(offset));
  }
  void windowDidResize() override { calls.push_back("windowDidResize"); }

 private:
  ViewOptions options_;
};

// A popup window with a RecordingView; counts its focus-loss notices.
class TestWindow : public BaseWindow {
 public:
  TestWindow(const QRectF& content_rect, ViewOptions view_options, bool register_key_state)
      : BaseWindow(content_rect),
        view_options_(view_options),
        register_key_state_(register_key_state) {}

  // The cast is unchecked and relies on getContentView below creating a RecordingView.
  RecordingView* view() const { return static_cast<RecordingView*>(contentView()); }
  int resign_count = 0;

  // BaseWindow:
  void windowDidResignKey(QWidget* window) override {
    // The hook receives the window that lost key status, which may be another one; only this
    // window's own losses are counted.
    if (window == this) {
      ++resign_count;
    }
  }

 protected:
  std::unique_ptr<BaseView> getContentView(const QRectF& content_rect) override {
    // Set inside the hook so that the base class has the flag before it receives the view.
    setIsRegisterKeyState(register_key_state_);
    // The view is placed relative to its window, so only the size is taken over: a content rect of
    // (100, 50, 200, 150) gives a view at (0, 0, 200, 150).
    return BaseView::create<RecordingView>(QRectF(QPointF(), content_rect.size()), view_options_);
  }

 private:
  ViewOptions view_options_;
  bool register_key_state_;
};

// How a test controller builds its window.
struct ControllerOptions {
  bool make_window = true;
  QRectF content_rect{0, 0, 360, 600};
  int32_t location = 1;
  double radius = 0;
  bool can_move = true;
  ViewOptions view;
  bool register_key_state = false;
};

// A controller whose initWindow makes a TestWindow with the given options.
class TestController : public BaseWndController {
 public:
  explicit TestController(ControllerOptions options) : options_(options) {}

  TestWindow* testWindow() const { return static_cast<TestWindow*>(window()); }
  std::vector<std::string> calls;

 protected:
  // BaseWndController:
  void initWindow() override {
    calls.push_back(std::string("initWindow") + (window() ? " (has window)" : ""));
    // A second call leaves the present window and its settings alone; the log entry above then
    // ends in "(has window)". With make_window off, the controller stays without a window.
    if (!options_.make_window || window()) {
      return;
    }
    setWindow(BaseWindow::create<TestWindow>(options_.content_rect, options_.view,
                                             options_.register_key_state));
    setLocation(options_.location);
    setRadius(options_.radius);
    setIsWindowCanMove(options_.can_move);
  }
  void initWindowFrame() override { calls.push_back("initWindowFrame"); }

 private:
  ControllerOptions options_;
};

// A panel with an optional RecordingView.
class TestPanel : public BasePanel {
 public:
  TestPanel(const QRectF& content_rect, bool with_view, bool register_key_state = false)
      : BasePanel(content_rect), with_view_(with_view), register_key_state_(register_key_state) {}

  RecordingView* view() const { return static_cast<RecordingView*>(contentView()); }

 protected:
  // BasePanel:
  void initParam() override {
    // The base class goes first, so that its own defaults cannot overwrite the flag set next.
    BasePanel::initParam();
    setIsRegisterKeyState(register_key_state_);
  }
  void initView(const QRectF& content_rect) override {
    // Without the option no content view is set here, which gives tests a bare panel.
    if (with_view_) {
      setContentView(
          BaseView::create<RecordingView>(QRectF(QPointF(), content_rect.size()), ViewOptions{}));
    }
  }

 private:
  bool with_view_;
  bool register_key_state_;
};

}  // namespace trellis::test
