/*
 * Reads whether the screen's compositing selection has an owner and reports later changes through
 * a native event filter on Qt's X connection. XFixes notices serve as a prompt: the filter asks
 * the server for the present owner instead of trusting the event's contents.
 */
#include "platform/ui/compositing_watch_x11.h"

#include <QtGui/qguiapplication_platform.h>
#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QObject>

#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <cstdint>
#include <string>

namespace ui {
namespace {

// Hears the selection-owner notices of the X connection Qt reads and asks the server again.
class SelectionOwnerFilter : public QObject, public QAbstractNativeEventFilter {
 public:
  // The context becomes the QObject parent, so the filter and the callback it holds are destroyed
  // with it.
  SelectionOwnerFilter(QObject* context,
                       Display* display,
                       Atom selection,
                       int notify_event,
                       std::function<void(bool)> changed)
      : QObject(context),
        display_(display),
        selection_(selection),
        notify_event_(notify_event),
        changed_(std::move(changed)) {
    QCoreApplication::instance()->installNativeEventFilter(this);
  }
  ~SelectionOwnerFilter() override {
    // The context may outlive the application object, in which case there is nothing to unregister
    // from.
    if (QCoreApplication::instance()) {
      QCoreApplication::instance()->removeNativeEventFilter(this);
    }
  }

  bool hasOwner() const { return XGetSelectionOwner(display_, selection_) != None; }

  // QAbstractNativeEventFilter:
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    // Every xcb event starts with its response type; the top bit marks a sent event.
    if (type == "xcb_generic_event_t" &&
        (*static_cast<const uint8_t*>(message) & 0x7f) == notify_event_) {
      // Notices for other selections share this event type, so the callback may receive an
      // unchanged value; CompositingWatch::update() ignores repeats.
      changed_(hasOwner());
    }
    // False lets Qt go on to handle the event itself.
    return false;
  }

 private:
  Display* display_;
  Atom selection_;
  int notify_event_;
  std::function<void(bool)> changed_;
};

}  // namespace

bool watchCompositingManagerX11(QObject* context, std::function<void(bool)> changed) {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  Display* display = x11 ? x11->display() : nullptr;
  if (!display) {
    return true;
  }
  const std::string name = "_NET_WM_CM_S" + std::to_string(DefaultScreen(display));
  const Atom selection = XInternAtom(display, name.c_str(), False);
  int event_base = 0;
  int error_base = 0;
  // Without XFixes there are no notices, so the owner is read once and the callback is dropped.
  if (!XFixesQueryExtension(display, &event_base, &error_base)) {
    return XGetSelectionOwner(display, selection) != None;
  }
  // Notices are requested before the owner is read below, so a change between the two steps still
  // produces an event. The masks cover a new owner, a destroyed owner window and an owner whose
  // connection closed.
  XFixesSelectSelectionInput(display, DefaultRootWindow(display), selection,
                             XFixesSetSelectionOwnerNotifyMask |
                                 XFixesSelectionWindowDestroyNotifyMask |
                                 XFixesSelectionClientCloseNotifyMask);
  XFlush(display);
  auto* filter = new SelectionOwnerFilter(context, display, selection,
                                          event_base + XFixesSelectionNotify, std::move(changed));
  return filter->hasOwner();
}

}  // namespace ui
