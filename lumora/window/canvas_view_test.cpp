#include "lumora/window/canvas_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>

#include "platform/ui/application.h"

namespace lumora {
namespace {

// A picture whose every pixel differs from its neighbours, so that any resampling shows.
QImage checkered(const QSize& size) {
  QImage image(size, QImage::Format_RGB32);
  for (int y = 0; y < size.height(); ++y) {
    for (int x = 0; x < size.width(); ++x) {
      image.setPixel(x, y, qRgb((x * 37) % 256, (y * 53) % 256, ((x + y) * 11) % 256));
    }
  }
  return image;
}

// A smooth picture, dark at the top left and light at the bottom right.
QImage gradient(const QSize& size) {
  QImage image(size, QImage::Format_RGB32);
  for (int y = 0; y < size.height(); ++y) {
    for (int x = 0; x < size.width(); ++x) {
      image.setPixel(x, y, qRgb(x * 255 / (size.width() - 1), y * 255 / (size.height() - 1), 90));
    }
  }
  return image;
}

TEST(CanvasViewTest, UprightPictureIsCopiedWithinThePixelOfRoundingAndScaledOtherwise) {
  ASSERT_TRUE(ui::ensureApplication());
  struct Case {
    QSize picture;
    QRectF frame;  // bottom-left, in the canvas
    bool copied;
  };
  const Case cases[] = {
      {{200, 100}, {50, 40, 200, 100}, true},
      {{200, 100}, {50, 40, 200.6, 100}, true},  // the frame rounds one pixel wider
      {{201, 100}, {50, 40, 200, 100}, true},    // the picture is one pixel wider
      {{200, 100}, {50, 40, 100, 50}, false},    // a frame half the size: all of it, scaled
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.picture.width() << " in " << c.frame.width());
    CanvasView canvas;
    canvas.resize(400, 300);
    canvas.setLayerBackground(Qt::white);
    // Copies are compared pixel for pixel; a scaled picture by where its light corner went.
    const QImage picture = c.copied ? checkered(c.picture) : gradient(c.picture);
    canvas.setImage(picture);
    canvas.setFrame(c.frame);
    const QImage drawn = canvas.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect target(
        static_cast<int>(c.frame.x()), static_cast<int>(300 - c.frame.y() - c.frame.height()),
        static_cast<int>(std::lround(c.frame.width())), static_cast<int>(c.frame.height()));
    if (c.copied) {
      const QSize overlap = c.picture.boundedTo(target.size());
      EXPECT_EQ(drawn.copy(QRect(target.topLeft(), overlap)), picture.copy(QRect({}, overlap)));
    } else {
      // The picture's light corner lands in the frame's far corner: scaled, not cut off.
      const QRgb seen = drawn.pixel(target.right(), target.bottom());
      EXPECT_GT(qRed(seen), 230);
      EXPECT_GT(qGreen(seen), 230);
    }
    // Around the frame, the window's colour; and where an opaque picture leaves the frame's
    // rounding pixel, the window's colour too, never the layer's.
    EXPECT_EQ(drawn.pixel(target.left() - 1, target.top()), qRgb(34, 34, 34));
    if (c.copied && c.picture.width() < target.width()) {
      EXPECT_EQ(drawn.pixel(target.right(), target.top()), qRgb(34, 34, 34));
    }
  }
}

TEST(CanvasViewTest, LayerColourShowsBehindATransparentPicture) {
  ASSERT_TRUE(ui::ensureApplication());
  CanvasView canvas;
  canvas.resize(400, 300);
  canvas.setLayerBackground(Qt::white);
  QImage clear(200, 100, QImage::Format_ARGB32_Premultiplied);
  clear.fill(Qt::transparent);
  canvas.setImage(clear);
  canvas.setFrame(QRectF(50, 40, 200.6, 100));
  const QImage drawn = canvas.grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(drawn.pixel(100, 200), qRgb(255, 255, 255));
  EXPECT_EQ(drawn.pixel(250, 200), qRgb(255, 255, 255));  // the rounding pixel
  EXPECT_EQ(drawn.pixel(20, 200), qRgb(34, 34, 34));
}

}  // namespace
}  // namespace lumora
