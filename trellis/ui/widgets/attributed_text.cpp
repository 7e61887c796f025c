/*
 * Builds an AttributedText from a text, a colour and an alignment, with the underline off.
 */
#include "trellis/ui/widgets/attributed_text.h"

namespace trellis {

AttributedText fakeAttrFromString(const QString& text,
                                  const QColor& color,
                                  TextAlignment alignment) {
  return {text, color, alignment, false};
}

}  // namespace trellis
