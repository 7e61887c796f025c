#pragma once

#include <QPointer>
#include <QScrollBar>

#include <memory>

#include "platform/ui/one_shot_timer.h"

class QAbstractScrollArea;

namespace ui {

// A thin vertical scroll bar that floats over a scroll area's content at its right edge and is
// shown only while the content scrolls or the pointer rests on the bar, hidden again a moment
// after: scrollers hidden when idle. The area keeps its own (hidden) bar, which the wheel and
// keys move; this bar mirrors it and can be dragged. Never shown when the content fits.
class OverlayScrollBar : public QScrollBar {
  Q_OBJECT

 public:
  // Made a child of `area`, whose own vertical bar is switched off.
  explicit OverlayScrollBar(QAbstractScrollArea* area);
  ~OverlayScrollBar() override;

  // Seconds the bar stays after the last scrolling.
  static constexpr double kIdleSeconds = 1.0;

 protected:
  // QObject:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // QWidget:
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  // Shows the bar (when the content overflows) and restarts the idle countdown.
  void reveal();
  void hideWhenIdle();
  void place();

  QPointer<QAbstractScrollArea> area_;
  // The same area for comparing events' targets: while the area is destroyed, it still sends
  // events, and reading the pointer above as a scroll area then would be a wrong downcast.
  const QObject* const area_object_;
  std::unique_ptr<OneShotTimer> idle_timer_;
  bool hovered_ = false;
};

}  // namespace ui
