#include <gtest/gtest.h>

#include <QMap>

#include "platform/base/main_thread.h"
#include "platform/ui/screen_geometry.h"
#include "platform/ui/test_support/real_pointer.h"
#include "platform/ui/test_support/window_exposure.h"
#include "platform/ui/window_geometry.h"
#include "tests/support/child_process.h"
#include "trellis/dialogs/cloud_collection/cloud_collection_bubble.h"
#include "trellis/dialogs/cloud_collection/cloud_collection_controller.h"
#include "trellis/dialogs/cloud_collection/cloud_collection_manager.h"
#include "trellis/dialogs/test_support/browser_dialog_driver.h"

namespace trellis {
namespace {

using Driver = test::BrowserDialogDriver;
using Calls = std::vector<std::pair<int, std::string>>;

// Where the X server has a window, in Qt's global coordinates.
QRect serverGeometry(WId window) {
  test_support::ChildProcess xdotool("xdotool",
                                     {"getwindowgeometry", "--shell", std::to_string(window)});
  xdotool.waitForExit(std::chrono::seconds(10));
  // Until the end of its output, which the reader thread may not have reached yet.
  xdotool.waitForLine([](const std::string&) { return false; }, std::chrono::seconds(2));
  QMap<QString, int> values;
  for (const std::string& line : xdotool.lines()) {
    const QStringList pair = QString::fromStdString(line).split('=');
    if (pair.size() == 2) {
      values[pair[0]] = pair[1].toInt();
    }
  }
  return QRect(values["X"], values["Y"], values["WIDTH"], values["HEIGHT"]);
}

// Under a window manager, with the X server's pointer: a click anywhere else closes the bubble
// without a word to the host, the first time and every time it is shown again.
TEST(CloudCollectionBubbleX11Test, AClickElsewhereClosesItWithoutACommand) {
  Driver::useBundle();
  ui::View other(QRectF(100, 100, 300, 200));
  other.setWindowTitle("other");
  other.show();
  ASSERT_TRUE(ui::test::waitUntilExposed(other));

  for (int round = 0; round < 3; ++round) {
    WndParam param{};
    param.x = 800;
    param.y = 700;
    CloudCollectionManager::getInstance().showWnd(param, R"({"url":"https://news.example/a"})",
                                                  &Driver::record, nullptr);
    QWidget* bubble = CloudCollectionManager::getInstance().mainWndController()->bubble();
    ASSERT_TRUE(ui::test::waitUntilExposed(*bubble)) << round;
    ASSERT_TRUE(platform::runMainLoopUntil([&] { return bubble->isActiveWindow(); }, 5000))
        << round;
    EXPECT_EQ(Driver::calls(), (Calls{{49, ""}})) << round;
    Driver::calls().clear();

    // Into the other window, then onto the bare desktop.
    const QPointF elsewhere = round == 2 ? QPointF(1000, 100) : QPointF(250, 200);
    ASSERT_TRUE(ui::test::moveRealPointerTo(elsewhere));
    ASSERT_TRUE(ui::test::clickRealPointer());
    EXPECT_TRUE(platform::runMainLoopUntil([&] { return !bubble->isVisible(); }, 5000)) << round;
    EXPECT_TRUE(Driver::calls().empty()) << round;
  }
}

// The window manager keeps the bubble where the library puts it: its top-right corner stays on
// the host's point through every change of height.
TEST(CloudCollectionBubbleX11Test, TheTopRightCornerStaysOnThePointThroughResizes) {
  Driver::useBundle();
  WndParam param{};
  param.x = 900;
  param.y = 800;
  CloudCollectionManager& manager = CloudCollectionManager::getInstance();
  manager.showWnd(param, R"({"url":"https://news.example/b"})", &Driver::record, nullptr);
  QWidget* bubble = manager.mainWndController()->bubble();
  ASSERT_TRUE(ui::test::waitUntilExposed(*bubble));
  for (const auto& [counts, height] : {std::pair{CloudCollectionCounts{3, 0, 12, 5, 0}, 460.0},
                                       std::pair{CloudCollectionCounts{3, 1, 12, 0, 0}, 520.0},
                                       std::pair{CloudCollectionCounts{0, 0, 0, 0, 9}, 340.0}}) {
    manager.updateCloudCollectionData("https://news.example/b", counts);
    // As the X server has the window, not only as Qt asked for it.
    const QRect expected = ui::toQtGlobal(QRectF(900 - 220, 800 - height, 220, height)).toRect();
    EXPECT_TRUE(platform::runMainLoopUntil(
        [&] { return serverGeometry(bubble->winId()) == expected; }, 5000))
        << height << ": " << serverGeometry(bubble->winId()).y();
  }
  bubble->close();
  Driver::calls().clear();
}

}  // namespace
}  // namespace trellis
