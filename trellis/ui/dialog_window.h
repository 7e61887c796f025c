#pragma once

#include <QPointF>
#include <QRectF>
#include <QString>

#include <memory>

#include "platform/ui/window_role.h"
#include "trellis/ui/base_view.h"
#include "trellis/ui/base_window.h"
#include "trellis/ui/dialog_layout.h"

namespace trellis {

// The window of a dialog whose content view `ContentView` declares its DialogLayout as
// ContentView::kLayout: the view fills the window; title, role and close-on-deactivate come from
// the layout. A dialog that needs more derives from it and names the subclass in its
// DialogController.
template <typename ContentView>
class DialogWindow : public BaseWindow {
 public:
  static constexpr const DialogLayout& kLayout = ContentView::kLayout;

  ContentView* view() const { return static_cast<ContentView*>(contentView()); }

  // BaseWindow:
  void windowDidResignKey(QWidget*) override {
    if (kLayout.close_on_deactivate && isVisible()) {
      close();
    }
  }

 protected:
  explicit DialogWindow(const QRectF& content_rect) : BaseWindow(content_rect) {
    if (kLayout.title) {
      setWindowTitle(QString::fromUtf8(kLayout.title));
    }
    ui::setWindowRole(this, kLayout.role);
  }

  // BaseWindow:
  std::unique_ptr<BaseView> getContentView(const QRectF& content_rect) override {
    setIsRegisterKeyState(kLayout.close_on_deactivate);
    return BaseView::create<ContentView>(QRectF(QPointF(), content_rect.size()));
  }
};

}  // namespace trellis
