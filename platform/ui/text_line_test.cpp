/*
 * Checks TextLine against QPainter and against itself. One test compares its image pixel for pixel
 * with drawText. The others check that caret places and hit tests are inverse, that the ellipsis
 * maps to the end of the text, that the selection's background stays in its range, and that empty
 * text has a single position.
 */
#include "platform/ui/text_line.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include "platform/ui/system_font.h"

namespace ui {
namespace {

constexpr QSize kImageSize(300, 24);
// Leaves two pixels free on either side (2 + 296 + 2 = 300), so a slight glyph overhang still
// lands in the image.
const QRectF kRect(2, 0, 296, 24);

// Both images of a comparison start transparent, with the same size and format, so a difference
// comes from the drawing.
QImage blankImage() {
  QImage image(kImageSize, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  return image;
}

// The painter's own single-line text drawing is the reference for where text belongs.
TEST(TextLineTest, DrawsExactlyWhereThePainterDrawsText) {
  struct Case {
    const char* text;
    Qt::Alignment alignment;
    bool elide;
  };
  const char* long_text = "A version line far too long to fit into the rectangle it is given here";
  for (const Case& c : {Case{"当前版本：125.0.6422.61", Qt::AlignLeft, false},
                        Case{"当前版本：125.0.6422.61", Qt::AlignHCenter, false},
                        Case{"当前版本：125.0.6422.61", Qt::AlignRight, false},
                        Case{long_text, Qt::AlignLeft, true}}) {
    SCOPED_TRACE(testing::Message() << c.text << " alignment " << int(c.alignment));
    const QFont font = systemFont(14);
    const QString text = QString::fromUtf8(c.text);
    QImage expected = blankImage();
    {
      // The block ends the painter before the image is compared.
      QPainter painter(&expected);
      painter.setFont(font);
      painter.setPen(Qt::black);
      // drawText does not elide by itself, so the reference receives the text already shortened to
      // the same width.
      const QString shown =
          c.elide ? QFontMetricsF(font).elidedText(text, Qt::ElideRight, kRect.width()) : text;
      painter.drawText(kRect, int(c.alignment) | Qt::AlignTop | Qt::TextSingleLine, shown);
    }
    QImage drawn = blankImage();
    {
      QPainter painter(&drawn);
      TextLine(text, font, kRect, c.alignment, c.elide).draw(painter, Qt::black);
    }
    EXPECT_EQ(drawn, expected);
  }
}

// Goes from caret position to x and back for each gap, both ends included: 13 characters give 14
// positions per alignment.
TEST(TextLineTest, PositionsAndTheirPlacesAgree) {
  const QString text = "Version 125.0";
  for (Qt::Alignment alignment : {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight}) {
    const TextLine line(text, systemFont(14), kRect, alignment, false);
    for (int i = 0; i <= text.size(); ++i) {
      EXPECT_EQ(line.positionAt(line.xOf(i)), i) << i;
    }
    EXPECT_LT(line.xOf(0), line.xOf(int(text.size())));
    // Points far outside the line settle on its first and last positions.
    EXPECT_EQ(line.positionAt(-100), 0);
    EXPECT_EQ(line.positionAt(1000), text.size());
    // Just left of a gap is still on the character before it.
    for (int i = 0; i < text.size(); ++i) {
      EXPECT_EQ(line.characterAt(line.xOf(i + 1) - 0.5), i) << i;
    }
  }
}

// Positions stay those of the whole text: the ellipsis stands for everything it hides.
TEST(TextLineTest, TheEllipsisStandsForTheHiddenEnd) {
  const QString text = "abcdefghijklmnopqrstuvwxyz0123456789";
  // The 36 characters must overflow these 80 pixels, or there would be no ellipsis to test.
  const QRectF narrow(0, 0, 80, 24);
  const TextLine line(text, systemFont(14), narrow, Qt::AlignLeft, true);
  // This point is expected on or past the ellipsis, so the answer is 36, not the count of letters
  // drawn.
  EXPECT_EQ(line.positionAt(narrow.right() - 1), text.size());
  EXPECT_EQ(line.positionAt(0), 0);
  EXPECT_LT(line.positionAt(narrow.center().x()), text.size());
  // The caret of the hidden end stands after the ellipsis, which itself has to fit into the
  // rectangle.
  EXPECT_LE(line.xOf(int(text.size())), narrow.right());
}

TEST(TextLineTest, OnlyTheSelectedRangeIsHighlighted) {
  const QString text = "MMMM MMMM";
  const TextLine line(text, systemFont(14), kRect, Qt::AlignLeft, false);
  QImage image = blankImage();
  {
    QPainter painter(&image);
    line.draw(painter, Qt::black, 0, 4, Qt::red, Qt::white);
  }
  const int y = kImageSize.height() / 2;
  const auto isRed = [&](double x) { return image.pixelColor(int(x), y) == QColor(Qt::red); };
  const double first_end = line.xOf(4);
  const double second_start = line.xOf(5);
  // White glyph strokes cover part of the red background, so the selected word has to show some
  // red, not red at each sample.
  int red_in_first = 0;
  for (double x = line.xOf(0); x < first_end; ++x) {
    red_in_first += isRed(x) ? 1 : 0;
  }
  EXPECT_GT(red_in_first, 0);
  // Positions 5 to 9 are the second word; the space between the words is sampled by neither loop.
  for (double x = second_start + 1; x < line.xOf(9); ++x) {
    EXPECT_FALSE(isRed(x)) << x;
  }
}

TEST(TextLineTest, EmptyTextHasOnlyPositionZero) {
  const TextLine line("", systemFont(14), kRect, Qt::AlignHCenter, false);
  EXPECT_EQ(line.positionAt(150), 0);
  QImage image = blankImage();
  QPainter painter(&image);
  // The selection reaches beyond the empty text; draw clamps both ends to 0, so no highlight is
  // made and the image stays blank.
  line.draw(painter, Qt::black, 0, 5, Qt::red, Qt::white);
  painter.end();
  EXPECT_EQ(image, blankImage());
}

}  // namespace
}  // namespace ui
