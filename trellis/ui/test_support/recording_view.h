/*
 * Provides a content view that turns its hook calls into lines of text in one list, so a test can
 * check both what happened and in which order. The options are stored by the constructor and
 * handed to the base class in initView, which runs in the second step of create<T>(). Arguments
 * are appended to the hook's name, which is why count matches by prefix.
 */
#pragma once

#include <QKeyEvent>
#include <QPointF>
#include <QRectF>

#include <string>
#include <vector>

#include "trellis/ui/base_view.h"

namespace trellis::test {

// Options a dialog's view sets in initView.
struct ViewOptions {
  bool has_monitor_event = false;
  bool delay_close = false;
  bool auto_close = false;
  double delay_time = BaseView::kDefaultDelayTime;
  // keyDown answers Escape.
  bool answers_escape = false;
};

// The casts cut fractions off towards zero, so (12.9, -0.5) becomes "12,0"; points less than a
// unit apart can give the same text.
inline std::string pointText(const QPointF& p) {
  return std::to_string(static_cast<int>(p.x())) + "," + std::to_string(static_cast<int>(p.y()));
}

// A content view that writes down each hook call; its auto-close closes the window.
class RecordingView : public BaseView {
 public:
  std::vector<std::string> calls;

  size_t count(const std::string& prefix) const {
    size_t n = 0;
    for (const auto& call : calls) {
      // rfind starting at position 0 can only match at the beginning, so "click" counts "click
      // 5,7" but not a line that merely contains the word.
      n += call.rfind(prefix, 0) == 0 ? 1 : 0;
    }
    return n;
  }

 protected:
  RecordingView(const QRectF& frame, ViewOptions options) : BaseView(frame), options_(options) {}

  // BaseView:
  void initView() override {
    calls.push_back("initView");
    setIsHasMonitorEvent(options_.has_monitor_event);
    setIsDelayCloseInView(options_.delay_close);
    setAutoClose(options_.auto_close);
    setDelayTime(options_.delay_time);
  }
  bool parseData(const std::string& extra_param) override {
    // The suffix shows whether a close timer was still pending when new data arrived.
    calls.push_back("parseData " + extra_param + (isCloseTimerPending() ? " (timer pending)" : ""));
    return true;
  }
  void updateView() override { calls.push_back("updateView"); }
  void runCloseEvent() override {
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
  bool keyDown(const QKeyEvent& event) override {
    calls.push_back("keyDown " + std::to_string(event.key()));
    // The key is recorded either way; the result is true only for Escape with the option on.
    return options_.answers_escape && event.key() == Qt::Key_Escape;
  }
  // With the view's size at the time, which must already be the window's new one.
  void windowDidResize() override {
    calls.push_back("windowDidResize " + pointText(QPointF(width(), height())));
  }

 private:
  ViewOptions options_;
};

}  // namespace trellis::test
