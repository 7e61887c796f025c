#pragma once

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QString>

namespace trellis {

// The tray's picture: `glyph` taken as a template (only its alpha counts) painted in `tint`, the
// way a desktop tints a symbolic icon for its panel, with `badge` (the unread count's text) in a
// red disc at its upper right when not empty. `size` is the side in pixels.
QPixmap paintTrayBadgeIcon(const QImage& glyph, const QString& badge, const QColor& tint, int size);

}  // namespace trellis
