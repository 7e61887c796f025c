/*
 * Checks the background by reading a pixel back from the X server while Qt painting is switched
 * off, so the colour found can only come from the server's own fill.
 */
#include "platform/ui/window_system_background.h"

#include <gtest/gtest.h>

#include <QtGui/qguiapplication_platform.h>
#include <QGuiApplication>
#include <QWidget>

#include <X11/Xlib.h>

#include "platform/base/main_thread.h"
#include "platform/ui/test_support/window_exposure.h"
#include "platform/ui/test_support/x11_pixel.h"

namespace ui {
namespace {

// The colour the X server shows in the middle of `window`.
QColor shownColour(QWidget& window) {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  Display* display = x11 ? x11->display() : nullptr;
  XWindowAttributes attributes{};
  const auto native = static_cast<Window>(window.winId());
  // A failed query gives an invalid QColor, which equals no real colour, so a caller that polls
  // keeps waiting.
  if (!display || !XGetWindowAttributes(display, native, &attributes)) {
    return {};
  }
  return QColor::fromRgb(
      test::pixelAt(display, native, attributes.width / 2, attributes.height / 2));
}

TEST(WindowSystemBackgroundTest, WindowNotPaintedYetShowsTheColour) {
  // Three different channel values, so swapped channel masks would show.
  const QColor colour(10, 200, 30);
  QWidget window;
  window.resize(240, 160);
  window.setUpdatesEnabled(false);  // the toolkit paints nothing
  setWindowSystemBackground(&window, colour);
  window.show();
  ASSERT_TRUE(test::waitUntilExposed(window));
  platform::runMainLoopUntil([&] { return shownColour(window) == colour; }, 3000);
  // Reads the pixel again, so a timeout above fails here with the actual colour in the message.
  EXPECT_EQ(shownColour(window), colour);
}

}  // namespace
}  // namespace ui
