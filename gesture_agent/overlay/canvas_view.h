#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QRegion>
#include <QSizeF>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gesture_agent/overlay/note_text_source.h"
#include "gesture_agent/overlay/trail_layer.h"
#include "gesture_agent/recognizer/gesture_event.h"

class QPainter;
class QPainterPath;

namespace gesture {

class CanvasSettings;
class RuleList;

// The overlay's content: the trail of the pointer during a gesture and, at its end, a note box
// naming the action the gesture string so far would run. Points and rectangles are in the view's
// bottom-left coordinates (screen coordinates less the window's origin). Main thread.
class CanvasView : public QWidget {
 public:
  using RulesSource = std::function<const RuleList&()>;

  // `rules` gives the list whose notes name the gesture (the agent's shared list by default).
  CanvasView(const CanvasSettings& settings, RulesSource rules, QWidget* parent = nullptr);
  ~CanvasView() override;

  // Where the note texts are drawn: in this process unless set otherwise.
  void setNoteTextSource(std::unique_ptr<NoteTextSource> source);
  // Has `notes`, and the note of a gesture without a rule, drawn ahead of the first gesture that
  // shows them.
  void prepareNotes(std::vector<std::string> notes);

  // Trail bookkeeping for the gesture's press, drags and release.
  void mouseDown(const GestureEvent& event);
  // Inline, with what it changes, for it runs for every drag.
  void mouseDragged(const GestureEvent& event) {
    last_location_ = event.location - gesture_origin_;
    points_.push_back(last_location_);
    changed();
  }
  void mouseUp(const GestureEvent& event);

  void writeDirection(const std::string& direction);
  void clear();
  // Gives back the drawing caches (a screen-sized image) while nothing is shown.
  void releaseDrawing();
  void resizeTo(const QRectF& rect);

  // Draws the whole content: nothing below two trail points, else the trail and the note box.
  void drawRect(QPainter& painter) const;
  // The content drawn on a transparent image of the view's size.
  QImage renderContent() const;
  // The pixels the content covers (at least half opaque), in widget coordinates.
  QRegion drawnRegion() const;
  // Box of the note `text` placed at `point`: its lower-left corner at the point, pushed back
  // inside the view at the right and top edges.
  QRectF getNoteFrame(const std::string& text, const QPointF& point) const;
  // Width of the text at 21 points plus 10, at least 70; height 40. While the text's picture is
  // still being drawn, the width is that of an empty text, and no box is drawn.
  QSizeF getNoteSize(const std::string& text) const;

  const std::vector<QPointF>& points() const { return points_; }
  const QPointF& lastLocation() const { return last_location_; }
  const std::string& directionToDraw() const { return direction_to_draw_; }

  // Called when what the view draws may have changed (the window reshapes and repaints it), once
  // until the content is next drawn or its region read. A plain call rather than a signal: a
  // gesture changes the content with every pointer move.
  void setContentObserver(std::function<void()> observer) {
    content_observer_ = std::move(observer);
  }

 protected:
  // QWidget:
  void paintEvent(QPaintEvent* event) override;

 private:
  void drawPath(QPainter& painter) const;
  void drawNote(QPainter& painter, const QPointF& point) const;
  // The note text for the current string, empty when no box is to be drawn.
  std::string noteText() const;
  // The drawn text of a note; null while it is being drawn.
  const NoteTextPicture* notePicture(const std::string& text) const;
  // Rounded box of the note `text` at `point`, in widget coordinates.
  QPainterPath noteOutline(const std::string& text, const QPointF& point) const;
  // The view's lower-left corner in screen coordinates, as the window lies now.
  QPointF screenOrigin() const;
  // Bottom-left rectangle of the view in Qt's top-left widget coordinates.
  QRectF toWidget(const QRectF& rect) const;
  // Told once until the content is drawn: the drags in between ask for the same frame.
  void changed() {
    if (!change_reported_) {
      reportChange();
    }
  }
  void reportChange();

  // What a drag touches comes first, together.
  // A change was reported and the content has not been drawn since.
  mutable bool change_reported_ = false;
  std::vector<QPointF> points_;
  QPointF last_location_;
  // screenOrigin() taken at the press: the window stays put during a gesture, and a drag then
  // asks nothing of the window system.
  QPointF gesture_origin_;
  const CanvasSettings& settings_;
  RulesSource rules_;
  std::function<void()> content_observer_;
  QColor color_{0, 0, 255};
  std::string direction_to_draw_;
  uint64_t radius_ = 2;
  QSizeF note_min_size_{70, 40};
  // Drawing cache, brought up to date by whatever draws.
  mutable TrailLayer trail_layer_;
  std::unique_ptr<NoteTextSource> note_texts_;
};

}  // namespace gesture
