/*
 * Returns Qt's general font at a pixel size rounded to the nearest whole number, and at least 1.
 */
#include "platform/ui/system_font.h"

#include <QFontDatabase>

namespace ui {

QFont systemFont(double size, bool bold) {
  QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  font.setPixelSize(size >= 1 ? static_cast<int>(size + 0.5) : 1);
  font.setBold(bold);
  return font;
}

}  // namespace ui
