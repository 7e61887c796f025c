#pragma once

#include <memory>
#include <string>

#include "trellis/dialogs/cloud_collection/cloud_collection_counts.h"
#include "trellis/dialogs/cloud_collection/cloud_collection_view.h"
#include "trellis/ui/dialog_window.h"

namespace ui {
class LocalEventMonitor;
}

namespace trellis {

// The cloud collection bubble's window, closed as soon as the user turns to something else: a
// click in another window, or the focus going elsewhere after the bubble had it. Both hold for
// every showing, the first and the later ones.
class CloudCollectionBubble : public DialogWindow<CloudCollectionView> {
  Q_OBJECT

 public:
  ~CloudCollectionBubble() override;

  void updateData(const std::string& url, const CloudCollectionCounts& counts);

  // BaseWindow:
  void windowDidResignKey(QWidget* window) override;

 protected:
  explicit CloudCollectionBubble(const QRectF& content_rect);

  // QWidget:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  std::unique_ptr<ui::LocalEventMonitor> outside_clicks_;
  // Only a bubble that has had the focus since it was shown can lose it: a focus change still
  // on its way from an earlier showing must not close a new one.
  bool was_key_since_show_ = false;
};

}  // namespace trellis
