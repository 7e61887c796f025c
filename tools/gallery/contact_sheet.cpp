/*
 * Lays out labelled renderings in named rows and paints them on one sheet. Callers begin a row,
 * add cells to it, and call compose() at the end. That goes over the rows twice, first to measure
 * the sheet and then to paint it, so both passes must use the same widths, heights and margins.
 */
#include "tools/gallery/contact_sheet.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

#include "platform/ui/system_font.h"

namespace gallery {
namespace {

constexpr int kMargin = 16;
constexpr int kNameWidth = 190;
constexpr int kLabelHeight = 18;
// Light grey behind the controls so that white ones stand out.
const QColor kBackdrop(232, 234, 237);

// Wide enough for the rendering and its label.
int cellWidth(const QImage& rendering, const QString& label) {
  // Must be the font that compose() paints with, or labels would not fit the width measured here.
  const int label_width = QFontMetrics(ui::systemFont(12)).horizontalAdvance(label);
  // A rendering 40 wide with a label 65 wide takes a cell of 65.
  return std::max(static_cast<int>(rendering.deviceIndependentSize().width()), label_width);
}

}  // namespace

void ContactSheet::beginRow(const QString& name) {
  rows_.push_back({name, {}});
}

void ContactSheet::add(const QString& label, const QImage& rendering) {
  // Goes into the row begun last, so beginRow() must have been called before.
  rows_.back().cells.push_back({label, rendering});
}

QImage ContactSheet::compose() const {
  int width = 0;
  int height = kMargin;
  for (const Row& row : rows_) {
    int row_width = kMargin + kNameWidth;
    int row_height = 0;
    for (const Cell& cell : row.cells) {
      row_width += cellWidth(cell.rendering, cell.label) + kMargin;
      row_height =
          std::max(row_height, static_cast<int>(cell.rendering.deviceIndependentSize().height()));
    }
    width = std::max(width, row_width);
    // One row with renderings up to 32 high makes a sheet of 16 + 32 + 18 + 16 = 82.
    height += row_height + kLabelHeight + kMargin;
  }
  // The sheet has scale_ times as many pixels each way; with the pixel ratio set to match, the
  // painting below keeps to unscaled coordinates.
  QImage sheet(QSize(width, height) * scale_, QImage::Format_ARGB32_Premultiplied);
  sheet.setDevicePixelRatio(scale_);
  sheet.fill(Qt::white);
  QPainter painter(&sheet);
  painter.setFont(ui::systemFont(12));
  int y = kMargin;
  for (const Row& row : rows_) {
    int row_height = 0;
    for (const Cell& cell : row.cells) {
      // The row's height is needed before its first cell is drawn, since the name is centred on it
      // and all labels sit below the tallest rendering.
      row_height =
          std::max(row_height, static_cast<int>(cell.rendering.deviceIndependentSize().height()));
    }
    painter.setPen(Qt::black);
    painter.drawText(QRect(kMargin, y, kNameWidth, row_height), Qt::AlignVCenter, row.name);
    int x = kMargin + kNameWidth;
    for (const Cell& cell : row.cells) {
      const QSizeF size = cell.rendering.deviceIndependentSize();
      const int cell_width = cellWidth(cell.rendering, cell.label);
      // Shows through wherever the rendering is transparent.
      painter.fillRect(QRectF(QPointF(x, y), size), kBackdrop);
      painter.drawImage(QPointF(x, y), cell.rendering);
      // A hairline around each cell shows the control's bounds, white ones included.
      painter.setPen(QPen(QColor(200, 200, 200), 0));
      // The top and left edges move out by one, so that the line runs beside the rendering and not
      // over it.
      painter.drawRect(QRectF(QPointF(x, y), size).adjusted(-1, -1, 0, 0));
      painter.setPen(QColor(110, 110, 110));
      painter.drawText(QRect(x, y + row_height + 2, cell_width, kLabelHeight), Qt::AlignLeft,
                       cell.label);
      x += cell_width + kMargin;
    }
    y += row_height + kLabelHeight + kMargin;
  }
  return sheet;
}

}  // namespace gallery
