/*
 * Paints through a Canvas onto a small in-memory image and then examines the pixels, reading them
 * back in the same bottom-left coordinates the canvas takes. Each test closes the canvas in an
 * inner scope first, so that its painter has finished with the image before the checks run. Shapes
 * are checked at chosen pixels, while images and text are checked by the box around what was
 * painted.
 */
#include "platform/ui/canvas.h"

#include <gtest/gtest.h>

#include <QImage>

#include <optional>

#include "platform/ui/system_font.h"
#include "platform/ui/test_support/qt_printers.h"

namespace ui {
namespace {

// A transparent image to paint on, 100 x 50; pixel(x, y) reads in bottom-left coordinates.
class CanvasTest : public ::testing::Test {
 protected:
  CanvasTest() : image_(100, 50, QImage::Format_ARGB32_Premultiplied) {
    // A new QImage has uninitialised pixels, and paintedBox() counts whatever is not fully
    // transparent.
    image_.fill(Qt::transparent);
  }

  // Image rows count from the top: with a height of 50, y 0 reads row 49 and y 49 reads row 0.
  QColor pixel(int x, int y) const { return image_.pixelColor(x, image_.height() - 1 - y); }

  // Bottom-left bounding box of the painted pixels, if any.
  std::optional<QRect> paintedBox() const {
    std::optional<QRect> box;
    for (int y = 0; y < image_.height(); ++y) {
      for (int x = 0; x < image_.width(); ++x) {
        if (pixel(x, y).alpha() > 0) {
          // The first painted pixel starts the box and later ones widen it. In the result top() is
          // the lowest painted row, because y runs upward here.
          box = box ? box->united(QRect(x, y, 1, 1)) : QRect(x, y, 1, 1);
        }
      }
    }
    return box;
  }

  QImage image_;
};

TEST_F(CanvasTest, RectanglesAreMeasuredFromTheBottom) {
  {
    Canvas canvas(&image_);
    canvas.fillRect(QRectF(0, 0, 100, 10), Qt::red);
  }
  EXPECT_EQ(pixel(50, 5), QColor(Qt::red));
  EXPECT_EQ(pixel(50, 9), QColor(Qt::red));
  // A height of 10 covers rows 0 to 9, so row 10 is the first one left clear.
  EXPECT_EQ(pixel(50, 10).alpha(), 0);
  EXPECT_EQ(paintedBox(), QRect(0, 0, 100, 10));
}

TEST_F(CanvasTest, RoundedRectangleLeavesItsCornersEmpty) {
  {
    Canvas canvas(&image_);
    canvas.fillRoundedRect(QRectF(0, 0, 100, 50), 10, QColor(45, 151, 249));
  }
  EXPECT_EQ(pixel(0, 0).alpha(), 0);
  EXPECT_EQ(pixel(99, 49).alpha(), 0);
  EXPECT_EQ(pixel(50, 25), QColor(45, 151, 249));
  // With a radius of 10 the curve ends at x 10, where the straight bottom edge begins at full
  // colour.
  EXPECT_EQ(pixel(10, 0), QColor(45, 151, 249));
}

TEST_F(CanvasTest, StrokeDrawsOnlyTheOutline) {
  {
    Canvas canvas(&image_);
    // The half-unit inset makes the one-unit line cover whole pixels, from 0 to 1 at the bottom
    // and 49 to 50 at the top, so antialiasing does not blend its colour.
    canvas.strokeRoundedRect(QRectF(0.5, 0.5, 99, 49), 4, QColor(211, 211, 211));
  }
  EXPECT_EQ(pixel(50, 0), QColor(211, 211, 211));
  EXPECT_EQ(pixel(50, 49), QColor(211, 211, 211));
  EXPECT_EQ(pixel(0, 25), QColor(211, 211, 211));
  EXPECT_EQ(pixel(50, 25).alpha(), 0);
}

TEST_F(CanvasTest, HorizontalGradientRunsFromLeftToRight) {
  const QColor left(45, 151, 249), right(71, 179, 251);
  {
    Canvas canvas(&image_);
    canvas.fillRoundedRectWithHorizontalGradient(QRectF(0, 0, 100, 50), 0, left, right);
  }
  EXPECT_NEAR(pixel(0, 25).red(), left.red(), 1);
  EXPECT_NEAR(pixel(99, 25).red(), right.red(), 1);
  // The red channel should be near (45 + 71) / 2 = 58. The tolerance leaves room for rounding and
  // for sampling at pixel centres.
  EXPECT_NEAR(pixel(50, 25).red(), (left.red() + right.red()) / 2, 2);
  // Every row has the same colours.
  EXPECT_EQ(pixel(30, 0), pixel(30, 49));
}

TEST_F(CanvasTest, ClipKeepsLaterDrawingInsideTheRoundedRectangle) {
  {
    Canvas canvas(&image_);
    canvas.clipToRoundedRect(QRectF(0, 0, 40, 50), 5);
    canvas.fillRect(QRectF(0, 0, 100, 50), Qt::green);
  }
  EXPECT_EQ(pixel(20, 25), QColor(Qt::green));
  EXPECT_EQ(pixel(60, 25).alpha(), 0);
  // This corner is inside the clip's bounding rectangle but outside its curve, so it shows that
  // the rounding is applied.
  EXPECT_EQ(pixel(0, 0).alpha(), 0);
}

TEST_F(CanvasTest, ImagesAreDrawnAtTheirOwnSizeInPoints) {
  QImage normal(6, 4, QImage::Format_ARGB32);
  normal.fill(Qt::blue);
  QImage dense(12, 8, QImage::Format_ARGB32);
  dense.fill(Qt::blue);
  // At ratio 2 the 12 x 8 pixels measure 6 x 4 points, so both images must leave the same box.
  dense.setDevicePixelRatio(2);

  for (const QImage& image : {normal, dense}) {
    image_.fill(Qt::transparent);
    {
      Canvas canvas(&image_);
      canvas.drawImage(image, QPointF(10, 20));
    }
    EXPECT_EQ(paintedBox(), QRect(10, 20, 6, 4)) << image.devicePixelRatio();
  }
  image_.fill(Qt::transparent);
  {
    Canvas canvas(&image_);
    canvas.drawImageCentered(normal, QRectF(0, 0, 100, 50));
  }
  // Centring gives (100 - 6) / 2 = 47 and (50 - 4) / 2 = 23.
  EXPECT_EQ(paintedBox(), QRect(47, 23, 6, 4));
}

TEST_F(CanvasTest, TextFollowsItsAlignmentInsideTheRectangle) {
  const QFont font = systemFont(12);
  struct Case {
    Qt::Alignment alignment;
    QRectF rect;
    bool left_half;
    bool bottom_half;
  };
  // The first three cases place text in the lower or upper half by rectangle. The last uses the
  // full height, so its text reaches the upper half through AlignTop alone, which would fail if
  // alignment were flipped with the coordinates.
  for (const Case& c : {Case{Qt::AlignLeft | Qt::AlignVCenter, {0, 0, 100, 25}, true, true},
                        Case{Qt::AlignRight | Qt::AlignVCenter, {0, 0, 100, 25}, false, true},
                        Case{Qt::AlignLeft | Qt::AlignVCenter, {0, 25, 100, 25}, true, false},
                        Case{Qt::AlignRight | Qt::AlignTop, {0, 0, 100, 50}, false, false}}) {
    image_.fill(Qt::transparent);
    {
      Canvas canvas(&image_);
      canvas.drawText("Ab", c.rect, font, Qt::black, c.alignment);
    }
    const auto box = paintedBox();
    ASSERT_TRUE(box.has_value());
    // QRect::right() is the last column inside the box, hence the strict comparison with 50; top()
    // + height() is one past the last row, hence the inclusive one with 25.
    EXPECT_EQ(box->right() < 50, c.left_half) << ::testing::PrintToString(*box);
    EXPECT_EQ(box->left() >= 50, !c.left_half) << ::testing::PrintToString(*box);
    EXPECT_EQ(box->top() + box->height() <= 25, c.bottom_half) << ::testing::PrintToString(*box);
    EXPECT_EQ(box->top() >= 25, !c.bottom_half) << ::testing::PrintToString(*box);
  }
}

TEST_F(CanvasTest, EmptyTextAndNullImagesDrawNothing) {
  {
    Canvas canvas(&image_);
    canvas.drawText("", QRectF(0, 0, 100, 50), systemFont(12), Qt::black, Qt::AlignCenter);
    canvas.drawImage(QImage(), QPointF(0, 0));
  }
  EXPECT_FALSE(paintedBox().has_value());
}

TEST_F(CanvasTest, ElidedTextStaysInsideANarrowRectangle) {
  {
    Canvas canvas(&image_);
    canvas.drawText("a rather long line of text", QRectF(0, 0, 40, 50), systemFont(12), Qt::black,
                    Qt::AlignLeft | Qt::AlignVCenter, true);
  }
  const auto box = paintedBox();
  ASSERT_TRUE(box.has_value());
  // The rectangle covers columns 0 to 39, so even a faint antialiased pixel in column 40 fails
  // this.
  EXPECT_LT(box->right(), 40);
}

}  // namespace
}  // namespace ui
