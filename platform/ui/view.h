#pragma once

#include <QColor>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSizeF>
#include <QWidget>

namespace ui {

// A widget whose frame is kept in its parent's bottom-left coordinates (y up), so that it keeps
// its distance to the parent's bottom edge when the parent is resized. A view without a parent
// is a window: its frame is in bottom-left global screen coordinates. A disabled view swallows
// mouse-button presses instead of passing them to its parent.
class View : public QWidget {
  Q_OBJECT

 public:
  explicit View(const QRectF& frame = QRectF(), QWidget* parent = nullptr);
  ~View() override;
  View(const View&) = delete;
  View& operator=(const View&) = delete;

  QRectF frame() const { return frame_; }
  void setFrame(const QRectF& frame);
  void setFrameOrigin(const QPointF& origin);
  void setFrameSize(const QSizeF& size);
  // The view's own rectangle: (0, 0, width, height).
  QRectF bounds() const { return QRectF(QPointF(), frame_.size()); }

  // Adds `child` as a visible subview; its frame stays what it was in bottom-left terms.
  void addSubview(QWidget* child);

  // Between this view's bottom-left coordinates and Qt's top-left ones.
  QPointF toQt(const QPointF& point) const;
  QPointF fromQt(const QPointF& point) const;
  QRectF toQt(const QRectF& rect) const;
  QRectF fromQt(const QRectF& rect) const;

  // Between this view's coordinates and its window's bottom-left coordinates.
  QPointF convertToWindow(const QPointF& point) const;
  QPointF convertFromWindow(const QPointF& point) const;

  // The view's own backing: a background colour filling its bounds (none when invalid), drawn
  // with rounded corners of `cornerRadius`, and, with clipsToBounds, subviews cut to the same
  // rounded outline.
  void setBackgroundColor(const QColor& color);
  QColor backgroundColor() const { return background_color_; }
  void setCornerRadius(double radius);
  double cornerRadius() const { return corner_radius_; }
  void setClipsToBounds(bool clips);
  bool clipsToBounds() const { return clips_to_bounds_; }

 protected:
  // QWidget:
  bool event(QEvent* event) override;
  // QObject:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Qt geometry that puts frame_ where it belongs in the current parent.
  QRect qtGeometryFor(const QRectF& frame) const;
  // The shadow margin of the parent window (windowMargin), 0 inside other views.
  int parentMargin() const;
  void applyFrame();
  void watchParent();
  void paintBacking();
  void updateClip();

  QRectF frame_;
  QColor background_color_;
  double corner_radius_ = 0;
  bool clips_to_bounds_ = false;
  QWidget* watched_parent_ = nullptr;
  bool applying_ = false;
};

}  // namespace ui
