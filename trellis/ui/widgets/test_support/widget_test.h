#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QWidget>

#include <cstdlib>
#include <string>

#include "platform/base/main_thread.h"
#include "platform/ui/test_support/event_generator.h"
#include "platform/ui/test_support/qt_printers.h"
#include "platform/ui/view.h"
#include "trellis/core/controller.h"

namespace trellis::test {

// Points the resource lookups at the build's bundle (named by TRELLIS_RESOURCES).
inline void useBuildBundle() {
  const char* bundle = std::getenv("TRELLIS_RESOURCES");
  ASSERT_TRUE(bundle && *bundle) << "TRELLIS_RESOURCES names no bundle";
  const std::string path = bundle;
  Controller::getInstance().OnInit(R"({"resource_bundle_path":")" + path + R"("})");
  ASSERT_TRUE(platform::runMainLoopUntil(
      [&] {
        GlobalInfo* info = Controller::getInstance().global_info_();
        return info && info->resource_bundle_path_() == path;
      },
      5000));
}

// A control drawn on its own, transparent where it paints nothing; read in bottom-left points.
class Rendering {
 public:
  explicit Rendering(QWidget* widget)
      : image_(widget->size(), QImage::Format_ARGB32_Premultiplied) {
    image_.fill(Qt::transparent);
    widget->render(&image_, QPoint(), QRegion(), QWidget::DrawChildren);
  }

  QColor at(double x, double y) const {
    return image_.pixelColor(static_cast<int>(x), image_.height() - 1 - static_cast<int>(y));
  }

  // The colour of the most opaque pixel in the rectangle: the ink of text drawn over nothing.
  QColor inkIn(const QRectF& rect) const {
    QColor ink(Qt::transparent);
    for (int y = static_cast<int>(rect.top()); y < static_cast<int>(rect.bottom()); ++y) {
      for (int x = static_cast<int>(rect.left()); x < static_cast<int>(rect.right()); ++x) {
        const QColor c = at(x, y);
        if (c.alpha() > ink.alpha()) {
          ink = c;
        }
      }
    }
    return ink;
  }

  // The pixel of the rectangle least like `background`: the ink of text drawn over it.
  QColor farthestFrom(const QRectF& rect, const QColor& background) const {
    QColor farthest = background;
    int best = 0;
    for (int y = static_cast<int>(rect.top()); y < static_cast<int>(rect.bottom()); ++y) {
      for (int x = static_cast<int>(rect.left()); x < static_cast<int>(rect.right()); ++x) {
        const QColor c = at(x, y);
        const int distance = std::abs(c.red() - background.red()) +
                             std::abs(c.green() - background.green()) +
                             std::abs(c.blue() - background.blue());
        if (distance > best) {
          best = distance;
          farthest = c;
        }
      }
    }
    return farthest;
  }

  // Whether any pixel in the rectangle differs from `color`.
  bool anyOtherThan(const QRectF& rect, const QColor& color) const {
    for (int y = static_cast<int>(rect.top()); y < static_cast<int>(rect.bottom()); ++y) {
      for (int x = static_cast<int>(rect.left()); x < static_cast<int>(rect.right()); ++x) {
        if (at(x, y) != color) {
          return true;
        }
      }
    }
    return false;
  }

  const QImage& image() const { return image_; }

 private:
  QImage image_;
};

// Colours equal within `tolerance` per channel (gradients and text are antialiased).
inline bool near(const QColor& a, const QColor& b, int tolerance = 3) {
  return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
         std::abs(a.blue() - b.blue()) <= tolerance && std::abs(a.alpha() - b.alpha()) <= tolerance;
}

// A shown 400 x 300 window at (100, 100) on the screen to hold the controls under test, the
// event generator that drives it, and the build's resource bundle. The pointer starts outside.
class WidgetTest : public ::testing::Test {
 protected:
  // The bundle is set before the fixtures derived from this one build their controls.
  WidgetTest() : window_(QRectF(100, 100, 400, 300)), generator_(&window_) { useBuildBundle(); }

  void SetUp() override {
    generator_.exitWindow();
    window_.show();
    QCoreApplication::processEvents();
  }

  // Moves the pointer to a point of `view` (its own bottom-left coordinates).
  void moveTo(const ui::View& view, const QPointF& point) {
    generator_.moveMouseTo(view.convertToWindow(point));
  }
  void moveToCentre(const ui::View& view) {
    moveTo(view, QPointF(view.width() / 2.0, view.height() / 2.0));
  }
  // A point of the window that no control of the tests covers.
  void moveToEmptySpot() { generator_.moveMouseTo(QPointF(395, 295)); }

  ui::View window_;
  ui::test::EventGenerator generator_;
};

}  // namespace trellis::test
