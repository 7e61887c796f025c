#pragma once

#include <QRectF>

#include "trellis/ui/base_wnd_controller.h"
#include "trellis/ui/dialog_window.h"

namespace trellis {

// The controller of a dialog, built from its content view alone. A dialog is declared as
//
//   class AboutView : public BaseView {
//    public:
//     static constexpr DialogLayout kLayout{
//         .width = 538, .height = 410, .title = "关于", .location = 0, .radius = 10.0};
//    protected:
//     using BaseView::BaseView;  // views, windows and controllers are built by create<T>()
//     ...
//   };
//   using AboutWndController = DialogController<AboutView>;
//
// and its manager keeps BaseWndController::create<AboutWndController>(). A dialog whose window
// does more than DialogWindow names its own subclass as `Window`; one whose controller does more
// derives from DialogController.
template <typename ContentView, typename Window = DialogWindow<ContentView>>
class DialogController : public BaseWndController {
 public:
  Window* dialogWindow() const { return static_cast<Window*>(window()); }
  ContentView* view() const { return dialogWindow() ? dialogWindow()->view() : nullptr; }

 protected:
  DialogController() = default;

  // BaseWndController:
  void initWindow() override {
    constexpr const DialogLayout& layout = ContentView::kLayout;
    if (!window()) {
      setWindow(BaseWindow::create<Window>(QRectF(0, 0, layout.width, layout.height)));
    }
    setLocation(layout.location);
    setRadius(layout.radius);
    setIsWindowCanMove(layout.can_move);
  }
};

}  // namespace trellis
