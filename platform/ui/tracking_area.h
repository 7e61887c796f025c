#pragma once

#include <QObject>
#include <QPointF>

#include <vector>

#include "platform/ui/pointer_event.h"

class QWidget;

namespace ui {

// Reports the pointer entering, leaving and moving over one widget's visible rectangle, with the
// system's tracking options. Reports arrive on the main thread inside event dispatch.
class TrackingArea : public QObject {
  Q_OBJECT

 public:
  // Receives the reports of an area. An owner that goes away first silences its areas: a view
  // that owns its own areas is still sent a Leave while QWidget tears it down.
  class Owner {
   public:
    virtual void mouseEntered(const PointerEvent& event) = 0;
    virtual void mouseExited(const PointerEvent& event) = 0;
    virtual void mouseMoved(const PointerEvent&) {}

   protected:
    Owner() = default;
    virtual ~Owner();
    Owner(const Owner&) = delete;
    Owner& operator=(const Owner&) = delete;

   private:
    friend class TrackingArea;
    std::vector<TrackingArea*> areas_;
  };

  // The system's option bits; every area is active whether or not the application is.
  enum Option : unsigned {
    kMouseEnteredAndExited = 0x01,
    kMouseMoved = 0x02,
    kActiveAlways = 0x80,
    // The pointer counts as inside at first, so the first report, with the pointer outside,
    // is an exit.
    kAssumeInside = 0x100,
    kInVisibleRect = 0x200,
  };

  TrackingArea(QWidget* view, unsigned options, Owner* owner);
  ~TrackingArea() override;
  TrackingArea(const TrackingArea&) = delete;
  TrackingArea& operator=(const TrackingArea&) = delete;

  unsigned options() const { return options_; }
  bool isInside() const { return inside_; }

  // Every area of `root` and of the widgets inside it back to the state of a new area, for views
  // shown again for another purpose. Each owner is told that the pointer is outside, whatever it
  // was told last, so that it drops any pointer state (a control pressed as its window closed),
  // as a new control has none.
  static void startOverWithin(QWidget* root);

 protected:
  // QObject:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void startOver(const PointerEvent& outside);
  void enter(const QPointF& qt_global);
  void exit(const QPointF& qt_global);
  // Settles an assumed "inside" against where the pointer really is.
  void checkAssumption(const QPointF& qt_global);
  bool containsGlobal(const QPointF& qt_global) const;
  bool watchesApplication() const;

  QWidget* view_;
  unsigned options_;
  Owner* owner_;
  bool inside_;
  bool assumed_;
};

}  // namespace ui
