/*
 * Ties a window to its content: getContentView() makes a NoteResultView at the origin with the
 * window's content size, and resultView() casts contentView() back to that type.
 */
#include "trellis/dialogs/offline/note_result_wnd.h"

#include "trellis/dialogs/offline/note_result_view.h"

namespace trellis {

NoteResultWnd::NoteResultWnd(const QRectF& content_rect) : BaseWindow(content_rect) {}

NoteResultView* NoteResultWnd::resultView() const {
  return static_cast<NoteResultView*>(contentView());
}

std::unique_ptr<BaseView> NoteResultWnd::getContentView(const QRectF& content_rect) {
  return BaseView::create<NoteResultView>(QRectF(QPointF(0, 0), content_rect.size()));
}

}  // namespace trellis
