/*
 * Keeps the pointer trail and gesture string of the running gesture and paints them as a line plus
 * a note box. A press starts a new trail, drags append to it, and each change goes through
 * changed(), which tells the observer once until drawRect() or drawnRegion() rearms it. Both of
 * those take the trail from one cached layer and the box from noteOutline(), so the region matches
 * what is painted. Geometry is worked out with y growing upwards and flipped only when handed to
 * the painter.
 */
#include "gesture_agent/overlay/canvas_view.h"

#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <algorithm>

#include "gesture_agent/overlay/canvas_settings.h"
#include "gesture_agent/overlay/note_text_painter.h"
#include "gesture_agent/rules/rule_list.h"
#include "platform/ui/screen_geometry.h"

namespace gesture {
namespace {

constexpr char kNoActionNote[] = "无动作";
// Added once to the text width, not once per side.
constexpr double kNotePadding = 10;
constexpr double kNoteCornerRadius = 5;
const QColor kNoteStartColor(45, 151, 249);
const QColor kNoteEndColor(71, 178, 251);

}  // namespace

// The trail layer is built from color_ and radius_, which must stay declared before it; a radius
// of 2 gives a width of 4.
CanvasView::CanvasView(const CanvasSettings& settings, RulesSource rules, QWidget* parent)
    : QWidget(parent),
      settings_(settings),
      rules_(std::move(rules)),
      trail_layer_(color_, 2.0 * static_cast<double>(radius_)) {
  setNoteTextSource(std::make_unique<NoteTextPainter>());
}

CanvasView::~CanvasView() = default;

void CanvasView::setNoteTextSource(std::unique_ptr<NoteTextSource> source) {
  // The source must not be null: it is used unchecked here and at every look-up.
  note_texts_ = std::move(source);
  // A picture that was missing has come: the note can be drawn.
  note_texts_->setReadyObserver([this] { changed(); });
}

void CanvasView::prepareNotes(std::vector<std::string> notes) {
  notes.push_back(kNoActionNote);
  note_texts_->prepare(notes, devicePixelRatioF());
}

const NoteTextPicture* CanvasView::notePicture(const std::string& text) const {
  return note_texts_->find(text, devicePixelRatioF());
}

QPointF CanvasView::screenOrigin() const {
  const QRectF frame = ui::fromQtGlobal(QRectF(window()->geometry()));
  // Qt measures the offset from the window's top, so the view's lower-left corner is turned into a
  // height above the window's bottom: an offset of 300 in a window 1080 high adds 780.
  const QPointF offset = mapTo(window(), QPoint(0, height()));
  return {frame.x() + offset.x(), frame.y() + (window()->height() - offset.y())};
}

QRectF CanvasView::toWidget(const QRectF& rect) const {
  // In a view 1080 high, a box at y 100 with height 40 gets the top edge 1080 - 100 - 40 = 940.
  return {rect.x(), height() - rect.y() - rect.height(), rect.width(), rect.height()};
}

void CanvasView::reportChange() {
  // Set before the call, so that a draw or region read made by the observer itself can clear it;
  // set afterwards, it would hold back the next report.
  change_reported_ = true;
  if (content_observer_) {
    content_observer_();
  }
}

void CanvasView::mouseDown(const GestureEvent&) {
  // Anchored at the pointer as it is now, which may have moved on since the press.
  gesture_origin_ = screenOrigin();
  last_location_ = ui::pointerLocation() - gesture_origin_;
  points_.clear();
  trail_layer_.reset();
  // A single point draws nothing, so no change is reported until the first drag.
  points_.push_back(last_location_);
}

void CanvasView::mouseUp(const GestureEvent&) {
  clear();
}

void CanvasView::writeDirection(const std::string& direction) {
  direction_to_draw_ = direction;
  changed();
}

void CanvasView::clear() {
  points_.clear();
  trail_layer_.reset();
  direction_to_draw_.clear();
  changed();
}

void CanvasView::releaseDrawing() {
  trail_layer_.release();
}

void CanvasView::resizeTo(const QRectF& rect) {
  setGeometry(rect.toRect());
  gesture_origin_ = screenOrigin();
  changed();
}

void CanvasView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  drawRect(painter);
}

void CanvasView::drawRect(QPainter& painter) const {
  // Cleared even when nothing is drawn, or later changes would go unreported.
  change_reported_ = false;
  if (points_.size() < 2) {
    return;
  }
  drawPath(painter);
  drawNote(painter, last_location_);
}

QImage CanvasView::renderContent() const {
  QImage image(size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  drawRect(painter);
  return image;
}

// The conditions for trail and box mirror drawPath() and drawNote(); change them together, or the
// region and the painting disagree.
QRegion CanvasView::drawnRegion() const {
  change_reported_ = false;
  if (points_.size() < 2) {
    return {};
  }
  QRegion drawn;
  if (settings_.pathEnabled()) {
    trail_layer_.sync(points_, size());
    drawn = trail_layer_.region();
  }
  const std::string text = noteText();
  if (!text.empty() && notePicture(text)) {
    drawn += QRegion(noteOutline(text, last_location_).toFillPolygon().toPolygon());
  }
  return drawn;
}

void CanvasView::drawPath(QPainter& painter) const {
  if (!settings_.pathEnabled()) {
    return;
  }
  trail_layer_.sync(points_, size());
  painter.drawImage(0, 0, trail_layer_.image());
}

std::string CanvasView::noteText() const {
  if (!settings_.noteEnabled() || direction_to_draw_.empty()) {
    return {};
  }
  const RuleList& rules = rules_();
  const int index = rules.suitedRuleWithGesture(direction_to_draw_);
  // -1 means no rule suits the string. A rule with an empty note gives an empty text, and so no
  // box.
  return index == -1 ? kNoActionNote : rules.noteAtIndex(index);
}

void CanvasView::drawNote(QPainter& painter, const QPointF& point) const {
  const std::string text = noteText();
  const NoteTextPicture* picture = text.empty() ? nullptr : notePicture(text);
  if (!picture) {
    return;
  }
  const QPainterPath outline = noteOutline(text, point);
  const QRectF box = outline.boundingRect();
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  QLinearGradient gradient(box.left(), 0, box.right(), 0);
  gradient.setColorAt(0, kNoteStartColor);
  gradient.setColorAt(1, kNoteEndColor);
  painter.fillPath(outline, gradient);
  const QSizeF& text_size = picture->text_size;
  painter.drawImage(QPointF(box.x() + (box.width() - text_size.width()) / 2,
                            box.y() + (box.height() - text_size.height()) / 2),
                    picture->glyphs);
  painter.restore();
}

QPainterPath CanvasView::noteOutline(const std::string& text, const QPointF& point) const {
  QPainterPath outline;
  outline.addRoundedRect(toWidget(getNoteFrame(text, point)), kNoteCornerRadius, kNoteCornerRadius);
  return outline;
}

QSizeF CanvasView::getNoteSize(const std::string& text) const {
  const NoteTextPicture* picture = notePicture(text);
  // A text 50 wide gives 60, which the minimum raises to 70; one 90 wide gives 100.
  const double width = (picture ? picture->box_width : 0) + kNotePadding;
  return {note_min_size_.width() < width ? width : note_min_size_.width(), note_min_size_.height()};
}

QRectF CanvasView::getNoteFrame(const std::string& text, const QPointF& point) const {
  const QSizeF size = getNoteSize(text);
  // With a view 1920 wide, a box of 100 at x 1900 would end at 2000, so it moves to 1820. The
  // lower bound is applied last: a box larger than the view starts at 0 and overruns the far edge.
  const auto place = [](double at, double extent, double low, double high) {
    if (high < at + extent) {
      at = high - extent;
    }
    return std::max(at, low);
  };
  return {place(point.x(), size.width(), 0, width()), place(point.y(), size.height(), 0, height()),
          size.width(), size.height()};
}

}  // namespace gesture
