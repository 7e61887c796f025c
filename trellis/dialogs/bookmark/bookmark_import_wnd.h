/*
 * Declares a window that supplies its own content view and forwards the host's browser list to it.
 */
#pragma once

#include <string>

#include "trellis/ui/base_window.h"

namespace trellis {

class BookmarkImportView;

// The bookmark import window, titled "导入书签", 600 × 360.
class BookmarkImportWnd : public BaseWindow {
  Q_OBJECT

 public:
  explicit BookmarkImportWnd(const QRectF& content_rect);

  // The content view cast to its real type; callers check it for null.
  BookmarkImportView* importView() const;
  void onBrowserListLoaded(const std::string& browsers);

 protected:
  // BaseWindow:
  std::unique_ptr<BaseView> getContentView(const QRectF& content_rect) override;
};

}  // namespace trellis
