/*
 * Supplies a controller whose window, placement and look come from one options struct, and which
 * logs its construction hooks. The options are stored before create<T>() runs initWindow, where
 * they are used.
 */
#pragma once

#include <QRectF>

#include <cstdint>
#include <string>
#include <vector>

#include "trellis/ui/base_wnd_controller.h"
#include "trellis/ui/test_support/test_window.h"

namespace trellis::test {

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
  // The unchecked cast holds because initWindow makes no other window type; without a window it
  // yields null.
  TestWindow* testWindow() const { return static_cast<TestWindow*>(window()); }
  std::vector<std::string> calls;

 protected:
  explicit TestController(ControllerOptions options) : options_(options) {}

  // BaseWndController:
  void initWindow() override {
    calls.push_back(std::string("initWindow") + (window() ? " (has window)" : ""));
    // The call is logged before this return. An existing window is kept, and with make_window off
    // the location, radius and mobility stay at the base class's defaults.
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

}  // namespace trellis::test
