/*
 * Turns Qt events into enter, exit and move reports about one widget. Crossings come from a filter
 * on the widget itself, moves from a filter on the whole application, which is needed for move
 * reports or while an assumed "inside" is unsettled. Both paths go through inside_, so a crossing
 * is reported only when that state changes; starting over reports an exit regardless. Area and
 * owner point at each other, and whichever is destroyed first detaches itself from the other.
 */
#include "platform/ui/tracking_area.h"

#include <QApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace ui {

TrackingArea::Owner::~Owner() {
  for (TrackingArea* area : areas_) {
    area->owner_ = nullptr;
  }
}

TrackingArea::TrackingArea(QWidget* view, unsigned options, Owner* owner)
    : QObject(view),
      view_(view),
      options_(options),
      owner_(owner),
      inside_((options & kAssumeInside) != 0),
      assumed_(inside_) {
  owner_->areas_.push_back(this);
  view_->installEventFilter(this);
  if (watchesApplication()) {
    qApp->installEventFilter(this);
  }
  // Deferred to the event loop, so the owner is not called from within this constructor. A hidden
  // view waits for its Show event instead.
  if (assumed_ && view_->isVisible()) {
    QTimer::singleShot(0, this, [this] { checkAssumption(QCursor::pos()); });
  }
}

TrackingArea::~TrackingArea() {
  if (owner_) {
    // Otherwise the owner's destructor would write through a dangling pointer.
    std::erase(owner_->areas_, this);
  }
  if (qApp) {
    qApp->removeEventFilter(this);
  }
  view_->removeEventFilter(this);
}

bool TrackingArea::eventFilter(QObject* watched, QEvent* event) {
  if (!owner_) {
    return QObject::eventFilter(watched, event);
  }
  const QEvent::Type type = event->type();
  if (watched == view_) {
    if (type == QEvent::Enter && (options_ & kMouseEnteredAndExited)) {
      enter(static_cast<QEnterEvent*>(event)->globalPosition());
    } else if (type == QEvent::Leave && (options_ & kMouseEnteredAndExited)) {
      exit(QCursor::pos());
    } else if (type == QEvent::Show && assumed_) {
      // Settled once the show is complete and the window sits where it will be.
      QTimer::singleShot(0, this, [this] { checkAssumption(QCursor::pos()); });
    }
  } else if (type == QEvent::MouseMove && watched->isWindowType()) {
    // Each input reaches its QWindow once, before any widget; moves over subviews count too.
    const QPointF global = static_cast<QMouseEvent*>(event)->globalPosition();
    if (assumed_) {
      checkAssumption(global);
    } else if ((options_ & kMouseMoved) && inside_ && view_->isVisible() &&
               static_cast<QWindow*>(watched) == view_->window()->windowHandle() &&
               containsGlobal(global)) {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      owner_->mouseMoved(PointerEvent::at(view_, global, mouse->buttons(), mouse->modifiers()));
    }
    // The assumption may have been settled here or by an earlier Enter or Leave; without
    // kMouseMoved the application filter then has no further use.
    if (!watchesApplication()) {
      qApp->removeEventFilter(this);
    }
  }
  return QObject::eventFilter(watched, event);
}

void TrackingArea::startOver(const PointerEvent& outside) {
  if (owner_) {
    owner_->mouseExited(outside);
  }
  inside_ = (options_ & kAssumeInside) != 0;
  assumed_ = inside_;
  if (watchesApplication()) {
    // Installing a filter again does not duplicate it in Qt. No check is queued here: the next
    // Show, or a pointer move, settles the assumption.
    qApp->installEventFilter(this);
  }
}

void TrackingArea::startOverWithin(QWidget* root) {
  // A place just outside the window, not the pointer's: asking the window system where the
  // pointer is takes a round trip, and the owners need only learn that it is not over them.
  const PointerEvent outside = PointerEvent::at(root, root->window()->mapToGlobal(QPointF(-1, -1)));
  for (TrackingArea* area : root->findChildren<TrackingArea*>()) {
    area->startOver(outside);
  }
}

void TrackingArea::enter(const QPointF& qt_global) {
  assumed_ = false;
  if (inside_) {
    return;
  }
  inside_ = true;
  owner_->mouseEntered(PointerEvent::at(view_, qt_global));
}

void TrackingArea::exit(const QPointF& qt_global) {
  assumed_ = false;
  if (!inside_) {
    return;
  }
  inside_ = false;
  owner_->mouseExited(PointerEvent::at(view_, qt_global));
}

// With the pointer inside, the assumption stays open until Enter, which clears it without a report
// because inside_ is already true.
void TrackingArea::checkAssumption(const QPointF& qt_global) {
  if (!assumed_ || !view_->isVisible()) {
    return;
  }
  if (!containsGlobal(qt_global)) {
    exit(qt_global);
  }
}

// QRectF counts its edges as inside: in a 100 by 40 view, local (100, 40) is contained and (101,
// 40) is not.
bool TrackingArea::containsGlobal(const QPointF& qt_global) const {
  return QRectF(view_->rect()).contains(view_->mapFromGlobal(qt_global));
}

bool TrackingArea::watchesApplication() const {
  return assumed_ || (options_ & kMouseMoved);
}

}  // namespace ui
