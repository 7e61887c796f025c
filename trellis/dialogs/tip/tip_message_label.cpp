#include "trellis/dialogs/tip/tip_message_label.h"

#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace trellis {
namespace {

// The message as QTextLayout takes it: a layout breaks lines only at the Unicode line
// separator, so the host's line breaks ("\n", "\r\n", "\r") become that separator.
QString layoutText(QString text) {
  text.replace(QStringLiteral("\r\n"), QChar(QChar::LineSeparator));
  text.replace(QChar('\r'), QChar(QChar::LineSeparator));
  text.replace(QChar('\n'), QChar(QChar::LineSeparator));
  return text;
}

// Lays out `text` in lines no wider than `width`; returns the widest line's width and the
// total height.
QSizeF layOut(QTextLayout& layout, double width) {
  QTextOption option(Qt::AlignLeft);
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  double y = 0;
  double widest = 0;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    // Lines as tall as their tallest glyph (fallback fonts for CJK often are), with leading.
    line.setLeadingIncluded(true);
    line.setPosition(QPointF(0, y));
    widest = std::max(widest, line.naturalTextWidth());
    y += line.height();
  }
  layout.endLayout();
  return {std::ceil(widest), std::ceil(y)};
}

}  // namespace

TipMessageLabel::TipMessageLabel(const QRectF& frame, QWidget* parent)
    : CustomFixedLabel(frame, parent) {}

QSizeF TipMessageLabel::measure(double wrap_width) const {
  if (text().isEmpty()) {
    return {0, 0};
  }
  QTextLayout layout(layoutText(text()), font());
  return layOut(layout, wrap_width);
}

void TipMessageLabel::setWrapWidth(double wrap_width) {
  wrap_width_ = wrap_width;
  update();
}

void TipMessageLabel::paintEvent(QPaintEvent*) {
  if (text().isEmpty()) {
    return;
  }
  QTextLayout layout(layoutText(text()), font());
  layOut(layout, wrap_width_ > 0 ? wrap_width_ : width());
  QPainter painter(this);
  painter.setPen(textColor());
  // Each line centred in the label, the lines from the label's top.
  for (int i = 0; i < layout.lineCount(); ++i) {
    const QTextLine line = layout.lineAt(i);
    line.draw(&painter, QPointF((width() - line.naturalTextWidth()) / 2, 0));
  }
}

}  // namespace trellis
