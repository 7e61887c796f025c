/*
 * Offers a panel that can be built with or without a logging content view, both choices being
 * fixed in the constructor and applied when the panel's init hooks run.
 */
#pragma once

#include <QPointF>
#include <QRectF>

#include "trellis/ui/base_panel.h"
#include "trellis/ui/test_support/recording_view.h"

namespace trellis::test {

// A panel with an optional RecordingView.
class TestPanel : public BasePanel {
 public:
  RecordingView* view() const { return static_cast<RecordingView*>(contentView()); }

 protected:
  TestPanel(const QRectF& content_rect, bool with_view, bool register_key_state = false)
      : BasePanel(content_rect), with_view_(with_view), register_key_state_(register_key_state) {}

  // BasePanel:
  void initParam() override {
    // Calling the base version first keeps it from resetting the key-state flag chosen by the
    // test.
    BasePanel::initParam();
    setIsRegisterKeyState(register_key_state_);
  }
  void initView(const QRectF& content_rect) override {
    if (with_view_) {
      // The view starts at the panel's own origin and takes default options, so its timers and
      // event monitoring stay off.
      setContentView(
          BaseView::create<RecordingView>(QRectF(QPointF(), content_rect.size()), ViewOptions{}));
    }
  }

 private:
  bool with_view_;
  bool register_key_state_;
};

}  // namespace trellis::test
