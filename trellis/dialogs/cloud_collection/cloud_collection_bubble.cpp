/*
 * Closes the bubble when the user turns away, by two routes: a monitor for outside clicks and the
 * loss of focus. Each show resets the focus flag and starts a new monitor; hiding ends the
 * monitor.
 */
#include "trellis/dialogs/cloud_collection/cloud_collection_bubble.h"

#include <QEvent>

#include "platform/base/log.h"
#include "platform/ui/local_event_monitor.h"
#include "trellis/ui/deactivation_watch.h"

namespace trellis {

CloudCollectionBubble::CloudCollectionBubble(const QRectF& content_rect)
    : DialogWindow(content_rect) {}

// Defined here, where LocalEventMonitor is a complete type, as the unique_ptr member needs.
CloudCollectionBubble::~CloudCollectionBubble() = default;

void CloudCollectionBubble::updateData(const std::string& url,
                                       const CloudCollectionCounts& counts) {
  PLATFORM_LOG_HERE("url=%s", url.c_str());
  CloudCollectionView* content = view();
  if (!content) {
    platform::logf("!!!%s.%d contentView is nil!", __func__, __LINE__);
    return;
  }
  content->updateData(url, counts);
}

void CloudCollectionBubble::windowDidResignKey(QWidget*) {
  if (isVisible() && was_key_since_show_) {
    close();
  }
}

void CloudCollectionBubble::showEvent(QShowEvent* event) {
  DialogWindow::showEvent(event);
  // The window may already be active now, with no later activation change to set the flag.
  was_key_since_show_ = isActiveWindow();
  outside_clicks_ = monitorOutsideClicks(this, [this] {
    if (isVisible()) {
      close();
    }
  });
}

void CloudCollectionBubble::hideEvent(QHideEvent* event) {
  // Stops the monitor while hidden, so outside clicks are watched just during a showing.
  outside_clicks_.reset();
  DialogWindow::hideEvent(event);
}

void CloudCollectionBubble::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
    was_key_since_show_ = true;
  }
  DialogWindow::changeEvent(event);
}

}  // namespace trellis
