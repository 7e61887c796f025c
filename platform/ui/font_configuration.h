#pragma once

namespace ui {

// Loads the system's font configuration (fontconfig's files and caches) on a thread of its own,
// so that the first use of fonts on the GUI thread finds it loaded instead of parsing it there.
// Harmless when fonts are in use already or another thread loads it at the same time. Any
// thread; returns at once.
void loadFontConfigurationInBackground();

}  // namespace ui
