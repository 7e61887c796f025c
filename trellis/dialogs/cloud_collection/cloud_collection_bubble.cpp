#include "trellis/dialogs/cloud_collection/cloud_collection_bubble.h"

#include <QEvent>

#include "platform/base/log.h"
#include "platform/ui/local_event_monitor.h"
#include "trellis/dialogs/cloud_collection/cloud_collection_view.h"
#include "trellis/ui/deactivation_watch.h"

namespace trellis {

CloudCollectionBubble::CloudCollectionBubble(const QRectF& content_rect)
    : BaseWindow(content_rect) {
  // The window is found by this title (assistive technology, test hosts).
  setWindowTitle(QString::fromUtf8("云收藏"));
}

std::unique_ptr<BaseView> CloudCollectionBubble::getContentView(const QRectF& content_rect) {
  setIsRegisterKeyState(true);
  return BaseView::create<CloudCollectionView>(QRectF(QPointF(0, 0), content_rect.size()));
}

CloudCollectionView* CloudCollectionBubble::cloudCollectionView() const {
  return static_cast<CloudCollectionView*>(contentView());
}

void CloudCollectionBubble::updateData(const std::string& url,
                                       const CloudCollectionCounts& counts) {
  PLATFORM_LOG_HERE("url=%s", url.c_str());
  CloudCollectionView* view = cloudCollectionView();
  if (!view) {
    platform::logf("!!!%s.%d contentView is nil!", __func__, __LINE__);
    return;
  }
  view->updateData(url, counts);
}

CloudCollectionBubble::~CloudCollectionBubble() = default;

void CloudCollectionBubble::windowDidResignKey(QWidget*) {
  if (isVisible() && was_key_since_show_) {
    close();
  }
}

void CloudCollectionBubble::showEvent(QShowEvent* event) {
  BaseWindow::showEvent(event);
  was_key_since_show_ = isActiveWindow();
  outside_clicks_ = monitorOutsideClicks(this, [this] {
    if (isVisible()) {
      close();
    }
  });
}

void CloudCollectionBubble::hideEvent(QHideEvent* event) {
  outside_clicks_.reset();
  BaseWindow::hideEvent(event);
}

void CloudCollectionBubble::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
    was_key_since_show_ = true;
  }
  BaseWindow::changeEvent(event);
}

}  // namespace trellis
