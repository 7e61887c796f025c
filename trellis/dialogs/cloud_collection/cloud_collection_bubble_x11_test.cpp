#include <gtest/gtest.h>

#include "platform/base/main_thread.h"
#include "platform/ui/test_support/real_pointer.h"
#include "platform/ui/test_support/window_exposure.h"
#include "platform/ui/window_geometry.h"
#include "trellis/core/test_support/browser_settings.h"
#include "trellis/dialogs/cloud_collection/cloud_collection_bubble.h"
#include "trellis/dialogs/cloud_collection/cloud_collection_controller.h"
#include "trellis/dialogs/cloud_collection/cloud_collection_manager.h"
#include "trellis/ui/test_support/window_driver.h"

namespace trellis {
namespace {

using test::HostCalls;
using Calls = std::vector<std::pair<int, std::string>>;

// Under a window manager, with the X server's pointer: a click anywhere else closes the bubble
// without a word to the host, the first time and every time it is shown again.
TEST(CloudCollectionBubbleX11Test, AClickElsewhereClosesItWithoutACommand) {
  test::useBrowserVersion("125.0.6422.61");
  ui::View other(QRectF(100, 100, 300, 200));
  other.setWindowTitle("other");
  other.show();
  ASSERT_TRUE(ui::test::waitUntilExposed(other));

  for (int round = 0; round < 3; ++round) {
    WndParam param{};
    param.x = 800;
    param.y = 700;
    CloudCollectionManager::getInstance().showWnd(param, R"({"url":"https://news.example/a"})",
                                                  &HostCalls::record, nullptr);
    QWidget* bubble = CloudCollectionManager::getInstance().mainWndController()->bubble();
    ASSERT_TRUE(ui::test::waitUntilExposed(*bubble)) << round;
    ASSERT_TRUE(platform::runMainLoopUntil([&] { return bubble->isActiveWindow(); }, 5000))
        << round;
    EXPECT_EQ(HostCalls::calls(), (Calls{{49, ""}})) << round;
    HostCalls::calls().clear();

    // Into the other window, then onto the bare desktop.
    const QPointF elsewhere = round == 2 ? QPointF(1000, 100) : QPointF(250, 200);
    ASSERT_TRUE(ui::test::moveRealPointerTo(elsewhere));
    ASSERT_TRUE(ui::test::clickRealPointer());
    EXPECT_TRUE(platform::runMainLoopUntil([&] { return !bubble->isVisible(); }, 5000)) << round;
    EXPECT_TRUE(HostCalls::calls().empty()) << round;
  }
}

}  // namespace
}  // namespace trellis
