#include "platform/ui/window_outline.h"

#include <QBitmap>
#include <QEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QWidget>

#include <cmath>
#include <map>
#include <tuple>

#include "platform/ui/compositing_watch.h"
#include "platform/ui/window_geometry.h"
#include "platform/ui/window_outline_x11.h"

namespace ui {
namespace {

// Light enough to vanish into the window's own white, dark enough to show against a white
// desktop.
const QColor kEdgeColor(0, 0, 0, 48);
// The shadow's spread around the content, and its darkest alpha right at the content's edge.
constexpr int kShadowMargin = 8;
constexpr double kShadowAlpha = 40;

QPainterPath roundedPath(const QRectF& rect, double radius) {
  QPainterPath path;
  path.addRoundedRect(rect, radius, radius);
  return path;
}

// The shadow and the edge, painted over the window's content by a child that takes no input.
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
    const int margin = windowMargin(window());
    const QRectF content = QRectF(rect()).adjusted(margin, margin, -margin, -margin);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    // Rings that fade outwards in the margin, a little lower than the content as under a light
    // from above.
    for (int ring = 1; ring <= margin; ++ring) {
      const double fade = 1.0 - static_cast<double>(ring - 1) / margin;
      painter.setPen(QPen(QColor(0, 0, 0, static_cast<int>(kShadowAlpha * fade * fade)), 1.0));
      const double grow = ring - 0.5;
      painter.drawPath(roundedPath(content.adjusted(-grow, -grow + 1, grow, grow + 1),
                                   radius > 0 ? radius + grow : 0));
    }
    painter.setPen(QPen(kEdgeColor, 1.0));
    painter.drawPath(roundedPath(content.adjusted(0.5, 0.5, -0.5, -0.5), radius));
  }
};

// The shape of a rounded window of `size`, made once per size and radius: windows are shown
// again and again at the sizes of a few dialogs, and a bitmap scanned into a region at every
// showing was much of the showing's own work. Main thread.
QRegion roundedShape(const QSize& size, double radius) {
  static constexpr size_t kMaxShapes = 32;
  static std::map<std::tuple<int, int, double>, QRegion> shapes;
  const auto key = std::make_tuple(size.width(), size.height(), radius);
  if (auto found = shapes.find(key); found != shapes.end()) {
    return found->second;
  }
  QBitmap shape(size);
  shape.fill(Qt::color0);
  QPainter painter(&shape);
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::color1);
  painter.drawPath(roundedPath(QRectF(QPointF(0, 0), QSizeF(size)), radius));
  painter.end();
  if (shapes.size() >= kMaxShapes) {
    shapes.clear();
  }
  return shapes.emplace(key, QRegion(shape)).first->second;
}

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
    const bool x11 = QGuiApplication::platformName() == QLatin1String("xcb");
    const bool composited = CompositingWatch::instance().isActive();
    // The shadow needs a compositing manager to show through the margin; without one the
    // window keeps no margin and only the edge stands for the shadow.
    const int margin = x11 && composited && edge_->isVisibleTo(window_) ? kShadowMargin : 0;
    setWindowMargin(window_, margin);
    edge_->setGeometry(window_->rect());
    edge_->raise();
    if (x11 && window_->windowHandle()) {
      setInputAreaX11(window_, margin > 0
                                   ? window_->rect().adjusted(margin, margin, -margin, -margin)
                                   : QRect());
    }
    if (composited || radius_ <= 0) {
      window_->clearMask();
      return;
    }
    window_->setMask(roundedShape(window_->size(), radius_));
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
