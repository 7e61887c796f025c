/*
 * Checks hover and click on a source tile with the X server's own pointer, moved by xdotool,
 * instead of synthetic Qt events. X events arrive asynchronously, so each expected change is
 * awaited in the main loop.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/base/main_thread.h"
#include "platform/ui/test_support/window_exposure.h"
#include "trellis/dialogs/bookmark/bookmark_import_button.h"
#include "trellis/dialogs/bookmark/bookmark_manager.h"
#include "trellis/dialogs/test_support/browser_dialog_driver.h"

namespace trellis {
namespace {

using test::BrowserDialogDriver;

void xdotoolMoveTo(const QPoint& qt_global) {
  const std::string command =
      "xdotool mousemove " + std::to_string(qt_global.x()) + " " + std::to_string(qt_global.y());
  // A failed assertion returns from this helper alone; the calling test carries on.
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// Tiles laid out after the window is up follow the real pointer, and a real click chooses.
TEST(BookmarkImportX11Test, TilesFollowTheRealPointerAndAClickChooses) {
  BrowserDialogDriver::useBundle();
  BookmarkManager& manager = BookmarkManager::getInstance();
  manager.showBookmarkImportWnd(WndParam{}, "", &BrowserDialogDriver::record, nullptr);
  QWidget* window = manager.controller()->dialogWindow();
  ASSERT_TRUE(ui::test::waitUntilExposed(*window));
  // The condition is never true, so the loop runs for the full 300 and handles pending events
  // before the tiles are added.
  platform::runMainLoopUntil([] { return false; }, 300);
  manager.onBrowserListLoaded("firefox");
  auto* tile = dynamic_cast<BookmarkImportButton*>(BrowserDialogDriver::control(window, "Firefox"));
  ASSERT_NE(tile, nullptr);

  xdotoolMoveTo(tile->mapToGlobal(tile->rect().center()));
  EXPECT_TRUE(platform::runMainLoopUntil([&] { return tile->mouseState() == 1; }, 5000));
  // Qt's y runs downward here, so (300, 30) is in the title row, above the tiles.
  xdotoolMoveTo(window->mapToGlobal(QPoint(300, 30)));
  EXPECT_TRUE(platform::runMainLoopUntil([&] { return tile->mouseState() == 0; }, 5000));

  // The pointer must return to the tile first, since the click lands wherever the pointer is.
  xdotoolMoveTo(tile->mapToGlobal(tile->rect().center()));
  ASSERT_EQ(std::system("xdotool click 1"), 0);
  EXPECT_TRUE(platform::runMainLoopUntil([&] { return !window->isVisible(); }, 5000));
  EXPECT_EQ(BrowserDialogDriver::calls(), (BrowserDialogDriver::Calls{{57, ""}, {56, "firefox"}}));
  // The record is shared by the tests of the process, so it is emptied for the next one.
  BrowserDialogDriver::calls().clear();
}

}  // namespace
}  // namespace trellis
