/*
 * Feeds the application's mouse, wheel and key events to the live local monitors. A monitor adds
 * its handler to one shared list when built and removes it when destroyed, and update then
 * installs or removes the single application-wide filter. The filter converts a window's event and
 * dispatches it to the list.
 */
#include "platform/ui/local_event_monitor.h"

#include <QApplication>
#include <QObject>
#include <QWindow>

#include "platform/ui/window_lookup.h"

namespace ui {
namespace {

// One application-wide event filter shared by every local monitor. It watches the windows
// rather than the widgets: each input event reaches its window once, before any widget.
class LocalInputFilter : public QObject {
 public:
  static LocalInputFilter& instance() {
    static auto* filter = new LocalInputFilter;  // lives as long as the process
    return *filter;
  }

  InputMonitorList& monitors() { return monitors_; }

  // Must follow every change to the list. Without an application object installed_ stays false, so
  // a later call with monitors present tries again.
  void update() {
    if (monitors_.empty()) {
      if (installed_ && qApp) {
        qApp->removeEventFilter(this);
      }
      installed_ = false;
    } else if (!installed_ && qApp) {
      qApp->installEventFilter(this);
      installed_ = true;
    }
  }

 protected:
  // QObject:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched->isWindowType() && isInput(event->type())) {
      if (QWidget* window = widgetForWindow(static_cast<QWindow*>(watched))) {
        const auto input = InputEvent::fromQt(*event, window);
        // The union of masks spares copying the list in dispatch for an event that no monitor
        // wants; dispatch still tests each entry's own mask.
        if (input && input->matches(monitors_.mask())) {
          monitors_.dispatch(*input);
        }
      }
    }
    // The base class returns false, which lets the event go on to its window.
    return QObject::eventFilter(watched, event);
  }

 private:
  static bool isInput(QEvent::Type type) {
    switch (type) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseMove:
      case QEvent::Wheel:
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
        return true;
      default:
        return false;
    }
  }

  InputMonitorList monitors_;
  bool installed_ = false;
};

}  // namespace

LocalEventMonitor::LocalEventMonitor(EventMask mask, Handler handler) {
  LocalInputFilter& filter = LocalInputFilter::instance();
  token_ = filter.monitors().add(mask, std::move(handler));
  filter.update();
}

LocalEventMonitor::~LocalEventMonitor() {
  LocalInputFilter& filter = LocalInputFilter::instance();
  filter.monitors().remove(token_);
  filter.update();
}

}  // namespace ui
