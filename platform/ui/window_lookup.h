#pragma once

class QWidget;
class QWindow;

namespace ui {

// The top-level widget that owns `window`, or none.
QWidget* widgetForWindow(const QWindow* window);

// True for a sheet (a dialog attached to its parent window).
bool isSheet(const QWidget* window);

}  // namespace ui
