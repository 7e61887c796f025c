#pragma once

#include <string>

#include "trellis/ui/base_wnd_controller.h"

namespace trellis {

class BookmarkImportWnd;

// Keeps the bookmark import window, centred with rounded corners.
class BookmarkImportWndController : public BaseWndController {
  Q_OBJECT

 public:
  BookmarkImportWnd* importWnd() const;
  void onBrowserListLoaded(const std::string& browsers);

 protected:
  // BaseWndController:
  void initWindow() override;
};

}  // namespace trellis
