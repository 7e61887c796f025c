/*
 * Mirrors a scroll area's own vertical bar in a thin bar laid over the area. Range and value flow
 * from the inner bar to this one, and dragging sends the value back. A change of value, the end of
 * a drag or the pointer leaving calls reveal, which shows the bar and starts the idle countdown. A
 * hovering pointer stops that countdown.
 */
#include "platform/ui/overlay_scroll_bar.h"

#include <QAbstractScrollArea>
#include <QEvent>

namespace ui {

namespace {

// Must agree with the width in the style sheet below.
constexpr int kWidth = 8;

}  // namespace

OverlayScrollBar::OverlayScrollBar(QAbstractScrollArea* area)
    : QScrollBar(Qt::Vertical, area),
      area_(area),
      area_object_(area),
      idle_timer_(OneShotTimer::create()) {
  area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setStyleSheet(
      "QScrollBar:vertical { width: 8px; background: transparent; margin: 2px 0 2px 0; }"
      "QScrollBar::handle:vertical { background: rgba(0, 0, 0, 90); border-radius: 3px;"
      " min-height: 24px; margin: 0 1px 0 1px; }"
      "QScrollBar::add-line, QScrollBar::sub-line { height: 0; }"
      "QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }");
  QScrollBar* inner = area->verticalScrollBar();
  // Copied by hand because the signals report only later changes. The range comes before the
  // value, which setValue clamps to it.
  setRange(inner->minimum(), inner->maximum());
  setPageStep(inner->pageStep());
  setSingleStep(inner->singleStep());
  setValue(inner->value());
  connect(inner, &QScrollBar::rangeChanged, this, [this](int low, int high) {
    setRange(low, high);
    if (high <= low) {
      hide();
    }
  });
  connect(inner, &QScrollBar::valueChanged, this, [this](int value) {
    setValue(value);
    reveal();
  });
  // Closes a loop with the connection above; it ends because setValue emits nothing when the value
  // is unchanged.
  connect(this, &QScrollBar::valueChanged, inner, &QScrollBar::setValue);
  // The countdown may have run out during the drag, when hideWhenIdle leaves the bar shown, so the
  // release starts a new one.
  connect(this, &QScrollBar::sliderReleased, this, [this] { reveal(); });
  area->installEventFilter(this);
  hide();
  place();
}

OverlayScrollBar::~OverlayScrollBar() = default;

bool OverlayScrollBar::eventFilter(QObject* watched, QEvent* event) {
  if (watched == area_object_ && event->type() == QEvent::Resize) {
    place();
  }
  return QScrollBar::eventFilter(watched, event);
}

void OverlayScrollBar::enterEvent(QEnterEvent* event) {
  hovered_ = true;
  idle_timer_->stop();
  QScrollBar::enterEvent(event);
}

void OverlayScrollBar::leaveEvent(QEvent* event) {
  // Cleared before reveal, which starts the countdown only when the pointer is off the bar.
  hovered_ = false;
  reveal();
  QScrollBar::leaveEvent(event);
}

void OverlayScrollBar::reveal() {
  if (maximum() <= minimum()) {
    return;
  }
  // The area sets its steps after its layout, later than the range: take them as they are now.
  if (area_) {
    setPageStep(area_->verticalScrollBar()->pageStep());
    setSingleStep(area_->verticalScrollBar()->singleStep());
  }
  place();
  show();
  raise();
  if (!hovered_) {
    idle_timer_->start(kIdleSeconds, [this] { hideWhenIdle(); });
  }
}

void OverlayScrollBar::hideWhenIdle() {
  if (!hovered_ && !isSliderDown()) {
    hide();
  }
}

void OverlayScrollBar::place() {
  if (area_) {
    // Flush with the right edge: in an area 200 wide the bar starts at x 192.
    setGeometry(area_->width() - kWidth, 0, kWidth, area_->height());
  }
}

}  // namespace ui
