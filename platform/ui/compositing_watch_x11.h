#pragma once

#include <functional>

class QObject;

namespace ui {

// Whether the screen's compositing manager selection (_NET_WM_CM_S<screen>) has an owner now;
// `changed` hears of every later change for as long as `context` lives.
bool watchCompositingManagerX11(QObject* context, std::function<void(bool)> changed);

}  // namespace ui
