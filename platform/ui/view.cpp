#include "platform/ui/view.h"

#include <QBitmap>
#include <QDynamicPropertyChangeEvent>
#include <QEvent>
#include <QPainter>

#include <cmath>

#include "platform/base/main_thread.h"
#include "platform/ui/canvas.h"
#include "platform/ui/screen_geometry.h"
#include "platform/ui/window_geometry.h"

namespace ui {

View::View(const QRectF& frame, QWidget* parent) : QWidget(parent), frame_(frame) {
  TRELLIS_ASSERT_MAIN_THREAD();  // every view and window of the system is built here
  watchParent();
  applyFrame();
}

View::~View() {
  if (watched_parent_) {
    watched_parent_->removeEventFilter(this);
  }
}

void View::setFrame(const QRectF& frame) {
  frame_ = frame;
  applyFrame();
}

void View::setFrameOrigin(const QPointF& origin) {
  setFrame(QRectF(origin, frame_.size()));
}

void View::setFrameSize(const QSizeF& size) {
  setFrame(QRectF(frame_.topLeft(), size));
}

void View::addSubview(QWidget* child) {
  if (!child) {
    return;
  }
  child->setParent(this);
  child->show();
}

QPointF View::toQt(const QPointF& point) const {
  return {point.x(), frame_.height() - point.y()};
}

QPointF View::fromQt(const QPointF& point) const {
  return {point.x(), frame_.height() - point.y()};
}

QRectF View::toQt(const QRectF& rect) const {
  return {rect.x(), frame_.height() - rect.y() - rect.height(), rect.width(), rect.height()};
}

QRectF View::fromQt(const QRectF& rect) const {
  return toQt(rect);  // the flip is its own inverse
}

QPointF View::convertToWindow(const QPointF& point) const {
  const QWidget* top = window();
  const int margin = windowMargin(top);
  // In the top-level widget's own Qt coordinates, which include its margin.
  const QPointF in_top = top == this ? toQt(point) + QPointF(margin, margin)
                                     : QPointF(mapTo(top, toQt(point).toPoint()));
  return {in_top.x() - margin, top->height() - margin - in_top.y()};
}

QPointF View::convertFromWindow(const QPointF& point) const {
  const QWidget* top = window();
  const int margin = windowMargin(top);
  const QPointF in_top(point.x() + margin, top->height() - margin - point.y());
  if (top == this) {
    return fromQt(in_top - QPointF(margin, margin));
  }
  return fromQt(QPointF(mapFrom(top, in_top.toPoint())));
}

void View::setBackgroundColor(const QColor& color) {
  background_color_ = color;
  update();
}

void View::setCornerRadius(double radius) {
  corner_radius_ = radius;
  updateClip();
  update();
}

void View::setClipsToBounds(bool clips) {
  clips_to_bounds_ = clips;
  updateClip();
}

bool View::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
      if (!isEnabled()) {
        // Qt hands a disabled widget's presses to its parent; a disabled control swallows them,
        // so a press on it is never a press on the view behind it.
        event->accept();
        return true;
      }
      break;
    case QEvent::Paint:
      // The backing goes under whatever the subclass paints.
      paintBacking();
      break;
    case QEvent::ParentChange:
      watchParent();
      applyFrame();
      break;
    case QEvent::DynamicPropertyChange:
      // The window's shadow margin changed: the same frame takes other Qt geometry.
      if (static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName() ==
          kWindowMarginProperty) {
        applyFrame();
      }
      break;
    case QEvent::Move:
    case QEvent::Resize:
      // Someone moved the widget through Qt: take the new place as the frame.
      if (!applying_ && geometry() != qtGeometryFor(frame_)) {
        if (isWindow()) {
          frame_ = windowFrame(this);
        } else {
          const int margin = parentMargin();
          frame_ = QRectF(geometry().x() - margin,
                          parentWidget()->height() - margin - geometry().y() - height(), width(),
                          height());
        }
      }
      if (event->type() == QEvent::Resize) {
        updateClip();
      }
      break;
    default:
      break;
  }
  return QWidget::event(event);
}

bool View::eventFilter(QObject* watched, QEvent* event) {
  if (watched == watched_parent_ && event->type() == QEvent::Resize) {
    applyFrame();
  }
  return QWidget::eventFilter(watched, event);
}

void View::paintBacking() {
  if (!background_color_.isValid() || background_color_.alpha() == 0) {
    return;
  }
  Canvas canvas(this);
  canvas.fillRoundedRect(bounds(), corner_radius_, background_color_);
}

void View::updateClip() {
  if (!clips_to_bounds_ || corner_radius_ <= 0 || width() <= 0 || height() <= 0) {
    clearMask();
    return;
  }
  // The mask is a bitmap of the rounded outline; the antialiased edge is painted by the backing.
  QBitmap bitmap(size());
  bitmap.fill(Qt::color0);
  QPainter painter(&bitmap);
  painter.setBrush(Qt::color1);
  painter.setPen(Qt::NoPen);
  painter.drawRoundedRect(QRectF(rect()), corner_radius_, corner_radius_);
  painter.end();
  setMask(bitmap);
}

int View::parentMargin() const {
  QWidget* parent = parentWidget();
  return parent && parent->isWindow() ? windowMargin(parent) : 0;
}

QRect View::qtGeometryFor(const QRectF& frame) const {
  QRectF qt;
  if (isWindow() || !parentWidget()) {
    const int margin = windowMargin(this);
    qt = toQtGlobal(frame).adjusted(-margin, -margin, margin, margin);
  } else {
    // Inside the parent window's margin, when it keeps one.
    const int margin = parentMargin();
    qt = QRectF(frame.x() + margin, parentWidget()->height() - margin - frame.y() - frame.height(),
                frame.width(), frame.height());
  }
  return QRect(static_cast<int>(std::lround(qt.x())), static_cast<int>(std::lround(qt.y())),
               static_cast<int>(std::lround(qt.width())),
               static_cast<int>(std::lround(qt.height())));
}

void View::applyFrame() {
  const QRect target = qtGeometryFor(frame_);
  if (geometry() == target) {
    return;
  }
  const bool resized = target.size() != size();
  applying_ = true;
  setGeometry(target);
  applying_ = false;
  if (resized) {
    // A hidden widget gets its resize event only when shown: keep subviews placed meanwhile.
    updateClip();
    for (QObject* child : children()) {
      if (auto* view = qobject_cast<View*>(child); view && !view->isWindow()) {
        view->applyFrame();
      }
    }
  }
}

void View::watchParent() {
  QWidget* parent = isWindow() ? nullptr : parentWidget();
  if (parent == watched_parent_) {
    return;
  }
  if (watched_parent_) {
    watched_parent_->removeEventFilter(this);
  }
  watched_parent_ = parent;
  if (watched_parent_) {
    watched_parent_->installEventFilter(this);
  }
}

}  // namespace ui
