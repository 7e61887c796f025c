/*
 * Declares a window that supplies its own content view through getContentView() and hands it back
 * already typed through resultView().
 */
#pragma once

#include "trellis/ui/base_window.h"

namespace trellis {

class NoteResultView;

// The note result window, 340 × 200.
class NoteResultWnd : public BaseWindow {
  Q_OBJECT

 public:
  explicit NoteResultWnd(const QRectF& content_rect);

  NoteResultView* resultView() const;

 protected:
  // BaseWindow:
  std::unique_ptr<BaseView> getContentView(const QRectF& content_rect) override;
};

}  // namespace trellis
