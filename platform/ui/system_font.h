#pragma once

#include <QFont>

namespace ui {

// The regular or bold system font of `size` points (the system's points are logical pixels).
QFont systemFont(double size, bool bold = false);

}  // namespace ui
