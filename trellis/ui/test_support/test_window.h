/*
 * Supplies a popup window that hosts a logging view and counts how often it loses key status
 * itself; whether it registers for key state is chosen per test.
 */
#pragma once

#include <QRectF>

#include <memory>

#include "trellis/ui/base_window.h"
#include "trellis/ui/test_support/recording_view.h"

namespace trellis::test {

// A popup window with a RecordingView; counts its focus-loss notices.
class TestWindow : public BaseWindow {
 public:
  RecordingView* view() const { return static_cast<RecordingView*>(contentView()); }
  int resign_count = 0;

  // BaseWindow:
  void windowDidResignKey(QWidget* window) override {
    // Notices about other windows also pass through this hook and must not raise the count.
    if (window == this) {
      ++resign_count;
    }
  }

 protected:
  TestWindow(const QRectF& content_rect, ViewOptions view_options, bool register_key_state)
      : BaseWindow(content_rect),
        view_options_(view_options),
        register_key_state_(register_key_state) {}

  std::unique_ptr<BaseView> getContentView(const QRectF& content_rect) override {
    // The stored flag is applied before the view is handed back to the base class.
    setIsRegisterKeyState(register_key_state_);
    return BaseView::create<RecordingView>(QRectF(QPointF(), content_rect.size()), view_options_);
  }

 private:
  ViewOptions view_options_;
  bool register_key_state_;
};

}  // namespace trellis::test
