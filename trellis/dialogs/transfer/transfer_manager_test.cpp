#include "trellis/dialogs/transfer/transfer_manager.h"

#include <gtest/gtest.h>

#include "platform/base/log_capture.h"
#include "platform/ui/test_support/virtual_time.h"
#include "platform/ui/test_support/window_exposure.h"
#include "platform/ui/window_geometry.h"
#include "trellis/dialogs/test_support/browser_dialog_driver.h"
#include "trellis/dialogs/transfer/transfer_progress_view.h"
#include "trellis/dialogs/transfer/transfer_tip_view.h"
#include "trellis/dialogs/transfer/transfer_tip_wnd_controller.h"

namespace trellis {
namespace {

using Driver = test::BrowserDialogDriver;
using Texts = std::vector<std::string>;
using Calls = std::vector<std::pair<int, std::string>>;

// The host's point: the tips' top-right corner.
constexpr int64_t kX = 900;
constexpr int64_t kY = 700;
constexpr const char* kDownloads = R"({"task_count":2,"file_name":"d.iso","progress":10,)"
                                   R"("network_speed":2048,"remaining_time":"5分钟"})";
constexpr const char* kUploads = R"({"upload":true,"task_count":1,"file_name":"u.txt",)"
                                 R"("progress":30,"network_speed":1024,"remaining_time":"2秒"})";

// Pixels the view paints itself, without any background of its parents.
int paintedPixels(QWidget& view) {
  QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  view.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
  int painted = 0;
  for (int x = 0; x < image.width(); ++x) {
    for (int y = 0; y < image.height(); ++y) {
      painted += qAlpha(image.pixel(x, y)) != 0 ? 1 : 0;
    }
  }
  return painted;
}

class TransferTipTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { Driver::useBundle(); }
  void TearDown() override {
    // No tasks of either kind, no tip, nothing pending.
    manager().updateTransferTipStatus(R"({"task_count":0})");
    manager().updateTransferTipStatus(R"({"upload":true,"task_count":0})");
    manager().closeTransferTipWnd(true);
    Driver::calls().clear();
  }

  static TransferManager& manager() { return TransferManager::getInstance(); }
  static void message(const std::string& text) { manager().updateTransferTipStatus(text); }
  static void show() {
    WndParam param{};
    param.x = kX;
    param.y = kY;
    manager().showTransferTipWnd(param, "{}", &Driver::record, nullptr);
  }
  static TransferTipWndController* controller(bool upload) {
    return upload ? manager().uploadController() : manager().downloadController();
  }
  static QWidget* tip(bool upload) {
    return controller(upload) ? controller(upload)->window() : nullptr;
  }
  static bool isShown(bool upload) { return tip(upload) && tip(upload)->isVisible(); }
  static double ring(bool upload) { return controller(upload)->view()->progressView()->process(); }
  static QRectF frame(bool upload) { return ui::windowFrame(tip(upload)); }
  static void pointerOnto(ui::test::EventGenerator& generator, bool upload) {
    ASSERT_TRUE(ui::test::waitUntilExposed(*tip(upload)));
    generator.setWindow(tip(upload));
    generator.enterWindow();
  }
};

TEST_F(TransferTipTest, StatusMessagesSetTheTextsAndTheRing) {
  message(R"({"upload":true,"task_count":1,"file_name":"start.bin","progress":20})");
  show();
  ASSERT_TRUE(isShown(true));
  EXPECT_FALSE(isShown(false));
  EXPECT_EQ(tip(true)->windowTitle().toStdString(), "传输管理");
  struct Case {
    const char* message;
    Texts texts;  // name, speed and, when shown, time
    double ring;
  };
  const Case cases[] = {
      {R"({"upload":true,"verify":false,"task_count":3,"file_name":"a.zip","progress":42.5,)"
       R"("network_speed":1048576,"remaining_time":"1分钟"})",
       {"a.zip(共3个)", "1.00MB/s   ", "剩余1分钟"},
       0.425},
      // A single task: the bare name.
      {R"({"upload":true,"task_count":1,"file_name":"a.zip","progress":50,)"
       R"("network_speed":1536,"remaining_time":"3秒"})",
       {"a.zip", "1.50KB/s   ", "剩余3秒"},
       0.5},
      // A name that holds what looks like a placeholder ("%1", a percent-encoded ",") is shown
      // as it is.
      {R"({"upload":true,"task_count":3,"file_name":"v%1%2C2.zip","progress":50,)"
       R"("network_speed":1536,"remaining_time":"3秒"})",
       {"v%1%2C2.zip(共3个)", "1.50KB/s   ", "剩余3秒"},
       0.5},
      // Still gathering: no speed and no time, whatever the figures say.
      {R"({"upload":true,"verify":true,"task_count":2,"file_name":"b","progress":60,)"
       R"("network_speed":5000,"remaining_time":"1分钟"})",
       {"b(共2个)", "正在获取文件信息..."},
       0.6},
      // Done: the ring stays where it was.
      {R"({"upload":true,"task_count":1,"file_name":"b","progress":100,)"
       R"("network_speed":10,"remaining_time":"0秒"})",
       {"b", "10.00B/s   ", "剩余0秒"},
       0.6},
      // No speed, or no time text: no time line.
      {R"({"upload":true,"task_count":1,"file_name":"b","progress":70,"remaining_time":"1秒"})",
       {"b", "0.00B/s   "},
       0.7},
      {R"({"upload":true,"task_count":1,"file_name":"b","progress":71,"network_speed":1})",
       {"b", "1.00B/s   "},
       0.71},
      // Values of the wrong kind keep their defaults; numbers stand for booleans and fractions
      // are cut.
      {R"({"upload":1,"task_count":2.9,"file_name":5,"progress":"80","network_speed":"fast",)"
       R"("remaining_time":60})",
       {"(共2个)", "0.00B/s   "},
       0.0},
      {R"({"upload":true,"verify":0,"task_count":true,"file_name":"c","progress":true,)"
       R"("network_speed":2048.9,"remaining_time":"9秒"})",
       {"c", "2.00KB/s   ", "剩余9秒"},
       0.01},
  };
  for (const Case& c : cases) {
    message(c.message);
    EXPECT_EQ(Driver::texts(tip(true)), c.texts) << c.message;
    EXPECT_DOUBLE_EQ(ring(true), c.ring) << c.message;
    EXPECT_TRUE(isShown(true)) << c.message;
  }
}

TEST_F(TransferTipTest, MalformedMessagesChangeNothing) {
  message(kUploads);
  show();
  const Texts before = Driver::texts(tip(true));
  struct Case {
    const char* text;
    const char* log;
  };
  for (const Case& c :
       {Case{"", "!!!parse TransferTipData value is nil"}, Case{"{", "ParseUserInfo failed!"},
        Case{"[1]", "ParseUserInfo failed!"}, Case{"null", "ParseUserInfo failed!"},
        Case{"\"upload\"", "ParseUserInfo failed!"}}) {
    platform::LogCapture log;
    message(c.text);
    EXPECT_TRUE(log.contains(c.log)) << c.text;
    EXPECT_EQ(Driver::texts(tip(true)), before) << c.text;
    EXPECT_TRUE(isShown(true)) << c.text;
    EXPECT_TRUE(manager().isShowUploadWnd()) << c.text;
  }
}

TEST_F(TransferTipTest, AFreshTipWithoutProgressDrawsNoRing) {
  message(R"({"upload":true,"task_count":1,"file_name":"z","progress":0})");
  show();
  EXPECT_DOUBLE_EQ(ring(true), 0);
  TransferProgressView* ring_view = controller(true)->view()->progressView();
  EXPECT_EQ(paintedPixels(*ring_view), 0);
  // Any progress draws the disc and the ring.
  message(R"({"upload":true,"task_count":1,"file_name":"z","progress":1})");
  EXPECT_GT(paintedPixels(*ring_view), 1000);
}

TEST_F(TransferTipTest, MessagesNeverShowATip) {
  message(kDownloads);
  message(kUploads);
  EXPECT_FALSE(isShown(false));
  EXPECT_FALSE(isShown(true));
  // The first show builds each tip from its record.
  show();
  ASSERT_TRUE(isShown(false) && isShown(true));
  EXPECT_EQ(Driver::texts(tip(false)), (Texts{"d.iso(共2个)", "2.00KB/s   ", "剩余5分钟"}));
  EXPECT_EQ(Driver::texts(tip(true)), (Texts{"u.txt", "1.00KB/s   ", "剩余2秒"}));
}

TEST_F(TransferTipTest, ShowWithoutTasksShowsNothing) {
  message(R"({"task_count":0,"file_name":"x"})");
  message(R"({"upload":true,"task_count":-2})");
  show();
  EXPECT_FALSE(isShown(false));
  EXPECT_FALSE(isShown(true));
}

TEST_F(TransferTipTest, TheUploadTipStacksUnderTheDownloadTip) {
  message(kDownloads);
  message(kUploads);
  show();
  EXPECT_DOUBLE_EQ(frame(false).right(), kX);
  EXPECT_DOUBLE_EQ(frame(false).bottom(), kY);  // bottom() of a y-up rectangle is its top
  EXPECT_DOUBLE_EQ(frame(true).right(), kX);
  EXPECT_DOUBLE_EQ(frame(true).bottom(), kY - 70);
  EXPECT_EQ(frame(true).size(), QSizeF(300, 70));

  // Downloads end: their tip goes and the upload tip moves up to the anchor.
  message(R"({"task_count":0})");
  EXPECT_FALSE(isShown(false));
  EXPECT_TRUE(isShown(true));
  EXPECT_DOUBLE_EQ(frame(true).bottom(), kY);
  // They start again: the next show brings the download tip back above the upload tip.
  message(kDownloads);
  show();
  EXPECT_TRUE(isShown(false));
  EXPECT_DOUBLE_EQ(frame(true).bottom(), kY - 70);
}

TEST_F(TransferTipTest, CloseWaitsForItsDelay) {
  ui::test::VirtualTime time;
  message(kDownloads);
  message(kUploads);
  show();
  manager().closeTransferTipWnd(false);
  time.advance(0.09);
  EXPECT_TRUE(isShown(false) && isShown(true));
  time.advance(0.02);
  EXPECT_FALSE(isShown(false));
  EXPECT_FALSE(isShown(true));
}

TEST_F(TransferTipTest, AShowWithinTheDelayKeepsTheTipsOpen) {
  ui::test::VirtualTime time;
  message(kDownloads);
  show();
  manager().closeTransferTipWnd(false);
  time.advance(0.05);
  show();
  time.advance(1);
  EXPECT_TRUE(isShown(false));
}

TEST_F(TransferTipTest, ThePointerOnATipHoldsTheClose) {
  ui::test::VirtualTime time;
  message(kDownloads);
  message(kUploads);
  show();
  ui::test::EventGenerator generator;
  pointerOnto(generator, true);
  manager().closeTransferTipWnd(false);
  time.advance(5);
  EXPECT_TRUE(isShown(false) && isShown(true));
  EXPECT_FALSE(manager().isCloseTimerPending());

  // From one tip onto the other: still held.
  pointerOnto(generator, false);
  time.advance(5);
  EXPECT_TRUE(isShown(false) && isShown(true));

  generator.exitWindow();
  EXPECT_TRUE(manager().isCloseTimerPending());
  time.advance(0.05);
  // Back on a tip before the delay ends: held again.
  pointerOnto(generator, false);
  time.advance(5);
  EXPECT_TRUE(isShown(false));
  generator.exitWindow();
  time.advance(0.1);
  EXPECT_FALSE(isShown(false));
  EXPECT_FALSE(isShown(true));
  EXPECT_TRUE(Driver::calls().empty());
}

TEST_F(TransferTipTest, AClickOpensTheListOfItsKindAndClosesBothTips) {
  struct Case {
    bool upload;
    const char* data;  // the host numbers its lists the other way round
  };
  for (const Case& c : {Case{false, "2"}, Case{true, "1"}}) {
    message(kDownloads);
    message(kUploads);
    show();
    ui::test::EventGenerator generator;
    pointerOnto(generator, c.upload);
    generator.clickLeftButton();
    EXPECT_EQ(Driver::calls(), (Calls{{70, c.data}})) << c.upload;
    // At once, with the pointer still over the tip.
    EXPECT_FALSE(isShown(false)) << c.upload;
    EXPECT_FALSE(isShown(true)) << c.upload;
    Driver::calls().clear();

    // The next show and close behave as before: the click left no pointer behind.
    ui::test::VirtualTime time;
    generator.exitWindow();
    show();
    manager().closeTransferTipWnd(false);
    time.advance(0.1);
    EXPECT_FALSE(isShown(false)) << c.upload;
  }
}

}  // namespace
}  // namespace trellis
