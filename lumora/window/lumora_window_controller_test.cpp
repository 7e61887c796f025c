#include "lumora/window/lumora_window_controller.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMenu>

#include "lumora/host/lumora_controller.h"
#include "lumora/host/notification_center.h"
#include "lumora/model/images_model.h"
#include "lumora/test_support/test_images.h"
#include "lumora/test_support/viewer_test.h"
#include "lumora/widgets/hover_image_button.h"
#include "lumora/widgets/thumbnail_strip.h"
#include "lumora/widgets/thumbnail_view_controller.h"
#include "lumora/window/canvas_view.h"
#include "platform/ui/test_support/virtual_time.h"

namespace lumora {
namespace {

class LumoraWindowControllerTest : public test::ViewerTest {
 protected:
  LumoraWindowController* openLoaded(const std::vector<std::string>& names, int c_index = 0) {
    LumoraWindowController* viewer = open(imageList(names, c_index));
    EXPECT_TRUE(viewer);
    EXPECT_TRUE(waitForAllLoaded());
    waitFor([] { return false; }, 20);  // the last notifications
    return viewer;
  }

  void addPictures(const std::vector<std::string>& names, const QSize& size = QSize(640, 400)) {
    for (const std::string& name : names) {
      server_.add(name, test::makeJpeg(size));
    }
  }

  static void saveShot(LumoraWindowController* viewer, const char* name) {
    viewer->window()->grab().save(QString("/tmp/lumora-%1.png").arg(name));
  }
};

TEST_F(LumoraWindowControllerTest, WindowShowsTheFirstPictureWhenItArrives) {
  addPictures({"w0.jpg", "w1.jpg"});
  LumoraWindowController* viewer = openLoaded({"w0.jpg", "w1.jpg"}, 1);
  ASSERT_TRUE(viewer);
  EXPECT_EQ(viewer->window()->windowTitle(), "图片查看器");
  EXPECT_TRUE(viewer->window()->isVisible());
  EXPECT_EQ(viewer->selectionIndex(), 1u);
  EXPECT_EQ(viewer->model().precedence_index(), 1u);
  EXPECT_FALSE(viewer->isLoading());
  EXPECT_TRUE(viewer->canvasHasMenu());
  EXPECT_EQ(viewer->canvas()->layerBackground(), QColor(Qt::white));
  EXPECT_EQ(viewer->canvas()->frame().size(), QSizeF(640, 400));
  EXPECT_TRUE(log_.contains("[Lumora] initWithWindowNibPath success"));
  saveShot(viewer, "landscape");
}

}  // namespace
}  // namespace lumora
