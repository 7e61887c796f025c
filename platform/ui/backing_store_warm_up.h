#pragma once

#include <QSize>

class QWidget;

namespace ui {

// Makes the backing store of the hidden top-level `window` for a window of up to `largest`
// pixels and has the system supply its memory now. The first paint of a new window otherwise
// takes megabytes of fresh pages, one fault each, while the window is being shown; on the X
// server's shared memory the store keeps that memory for any later size between half of
// `largest` and `largest`. The pixels stay as they are: the first paint draws them all. Main
// thread; does nothing for a window without a native handle yet.
void warmUpBackingStore(QWidget* window, const QSize& largest);

}  // namespace ui
