/*
 * Runs a confirmation as a blocking call: show() spins a nested event loop, and whichever control
 * answers ends it through confirm(). The content view reports its answer by callback, and a close
 * of the window itself arrives through the event filter. The caller reads isOK() once show() has
 * returned.
 */
#include "lumora/widgets/mj_alert_bubble.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "lumora/widgets/mj_alert_content_view.h"
#include "platform/ui/screen_geometry.h"
#include "platform/ui/window_background_mover.h"
#include "platform/ui/window_outline.h"

namespace lumora {

MJAlertBubble::MJAlertBubble(QWidget*, const QString& message)
    : window_(std::make_unique<ui::View>(
          QRectF(0, 0, MJAlertContentView::kWidth, MJAlertContentView::kHeight))) {
  window_->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  window_->setObjectName("MJAlertBubble");
  window_->setAttribute(Qt::WA_TranslucentBackground);
  window_->setWindowModality(Qt::ApplicationModal);
  content_ = new MJAlertContentView(
      message, [this](bool answer) { confirm(answer); }, window_.get());
  // The card's corners show what is behind the bubble, and a shadow sets it apart.
  ui::setWindowOutline(window_.get(), kCornerRadius, true);
  window_->installEventFilter(this);
  ui::WindowBackgroundMover::setEnabled(window_.get(), true);
}

MJAlertBubble::~MJAlertBubble() = default;

void MJAlertBubble::show() {
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRectF area = ui::fromQtGlobal(QRectF(screen->availableGeometry()));
    const QSizeF size = window_->frame().size();
    // The origin is the centre less half the size: a 442 x 190 window moves back by (221, 95).
    window_->setFrameOrigin(area.center() - QPointF(size.width() / 2, size.height() / 2));
  }
  QEventLoop loop;
  // Set only while the loop runs; confirm() and eventFilter() test it before acting on the loop.
  loop_ = &loop;
  window_->show();
  window_->raise();
  window_->activateWindow();
  loop.exec();
  loop_ = nullptr;
}

bool MJAlertBubble::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_.get() && event->type() == QEvent::Close && loop_) {
    confirm(false);
  }
  return QObject::eventFilter(watched, event);
}

// Without a running loop this just stores the answer and hides the window.
void MJAlertBubble::confirm(bool answer) {
  result_ = answer;
  window_->hide();
  if (loop_) {
    loop_->quit();
  }
}

}  // namespace lumora
