#include "platform/ui/window_outline.h"

#include <QBitmap>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

#include "platform/ui/compositing_watch.h"

namespace ui {
namespace {

// Light enough to vanish into the window's own white, dark enough to show against a white
// desktop.
const QColor kEdgeColor(0, 0, 0, 48);

QPainterPath outlinePath(const QSize& size, double radius) {
  QPainterPath path;
  path.addRoundedRect(QRectF(0.5, 0.5, size.width() - 1.0, size.height() - 1.0), radius, radius);
  return path;
}

// The edge, painted over the window's content by a child that takes no input.
class OutlineEdge : public QWidget {
 public:
  explicit OutlineEdge(QWidget* window) : QWidget(window) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
  }

  double radius = 0;

 protected:
  // QWidget:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(kEdgeColor, 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(outlinePath(size(), radius));
  }
};

class WindowOutline : public QObject {
 public:
  static constexpr char kName[] = "ui_window_outline";

  static WindowOutline& of(QWidget* window) {
    auto* outline = window->findChild<WindowOutline*>(kName, Qt::FindDirectChildrenOnly);
    return outline ? *outline : *new WindowOutline(window);  // owned by the window
  }

  void set(double radius, bool edge) {
    radius_ = radius;
    edge_->radius = radius;
    edge_->setVisible(edge);
    apply();
  }

 protected:
  // QObject:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == window_) {
      switch (event->type()) {
        case QEvent::Resize:
        case QEvent::Show:
          apply();
          break;
        case QEvent::ChildAdded:
          // Over every child, including the content view that comes after it.
          edge_->raise();
          break;
        default:
          break;
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  explicit WindowOutline(QWidget* window)
      : QObject(window), window_(window), edge_(new OutlineEdge(window)) {
    setObjectName(kName);
    window_->installEventFilter(this);
    connect(&CompositingWatch::instance(), &CompositingWatch::activeChanged, this,
            [this] { apply(); });
  }

  void apply() {
    edge_->setGeometry(window_->rect());
    edge_->raise();
    if (CompositingWatch::instance().isActive() || radius_ <= 0) {
      window_->clearMask();
      return;
    }
    QBitmap shape(window_->size());
    shape.fill(Qt::color0);
    QPainter painter(&shape);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::color1);
    QPainterPath path;
    path.addRoundedRect(QRectF(window_->rect()), radius_, radius_);
    painter.drawPath(path);
    painter.end();
    window_->setMask(shape);
  }

  QWidget* window_;
  OutlineEdge* edge_;
  double radius_ = 0;
};

}  // namespace

void setWindowOutline(QWidget* window, double radius, bool edge) {
  WindowOutline::of(window).set(radius, edge);
}

}  // namespace ui
