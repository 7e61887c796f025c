#pragma once

#include <QColor>
#include <QString>

#include "trellis/ui/widgets/text_alignment.h"

namespace trellis {

// A text with the attributes a label draws it with; the font is the label's own.
struct AttributedText {
  QString text;
  QColor color = Qt::black;
  TextAlignment alignment = TextAlignment::kLeft;
  bool underline = false;

  bool operator==(const AttributedText&) const = default;
};

// The whole text in `color`, aligned as given.
AttributedText fakeAttrFromString(const QString& text,
                                  const QColor& color,
                                  TextAlignment alignment);

}  // namespace trellis
