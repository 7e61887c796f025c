#include "trellis/ui/widgets/static_text_field.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QFontMetricsF>
#include <QGuiApplication>

#include "platform/base/main_thread.h"
#include "platform/ui/view.h"
#include "platform/ui/window_level.h"
#include "tests/support/child_process.h"
#include "tests/support/test_child.h"

namespace trellis {
namespace {

bool xdotool(const std::vector<std::string>& arguments) {
  return test_support::runTestProgram("xdotool", arguments) == 0;
}

std::string qtCoordinate(double value) {
  return std::to_string(static_cast<int>(value));
}

// What another application reads from an X selection ("primary" or "clipboard"). The event
// loop runs meanwhile: this process owns the selection and must answer the request.
std::string readSelection(const QString& selection) {
  test_support::ChildProcess xclip("xclip", {"-o", "-selection", selection.toStdString()});
  platform::runMainLoopUntil([&] { return xclip.waitForExit(std::chrono::milliseconds(1)) >= 0; },
                             10000);
  // Waits for the end of its output, which the reader thread may not have reached yet.
  xclip.waitForLine([](const std::string&) { return false; }, std::chrono::seconds(2));
  std::string text;
  for (const auto& line : xclip.lines()) {
    text += (text.empty() ? "" : "\n") + line;
  }
  return text;
}

// With the real pointer and keyboard on the X server: the dragged text becomes the primary
// selection, and the copy keys put it on the clipboard, both readable by other applications.
TEST(StaticTextFieldX11Test, SelectedTextReachesOtherApplications) {
  ui::View window(QRectF(200, 300, 400, 100));
  StaticTextField field(QRectF(20, 40, 300, 24), &window);
  field.setText("hello world");
  field.setSelectable(true);
  ui::orderFront(&window, true);
  ASSERT_TRUE(platform::runMainLoopUntil([&] { return window.isActiveWindow(); }, 10000));

  // From the field's left margin to the end of "hello", at mid height, wherever the window
  // manager placed the window.
  const QPoint origin = field.mapToGlobal(QPoint(0, 12));
  const double end = 2 + QFontMetricsF(field.font()).horizontalAdvance("hello");
  ASSERT_TRUE(xdotool({"mousemove", "--sync", qtCoordinate(origin.x() + 1),
                       qtCoordinate(origin.y()), "mousedown", "1"}));
  ASSERT_TRUE(xdotool({"mousemove", "--sync", qtCoordinate(origin.x() + end),
                       qtCoordinate(origin.y()), "mouseup", "1"}));
  ASSERT_TRUE(platform::runMainLoopUntil([&] { return field.selectedText() == "hello"; }, 10000))
      << field.selectedText().toStdString();
  EXPECT_EQ(readSelection("primary"), "hello");

  ASSERT_TRUE(xdotool({"key", "ctrl+c"}));
  ASSERT_TRUE(platform::runMainLoopUntil(
      [] { return QGuiApplication::clipboard()->text() == "hello"; }, 10000));
  EXPECT_EQ(readSelection("clipboard"), "hello");
}

}  // namespace
}  // namespace trellis
