#include "trellis/ui/first_show_warm_up.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/base/main_thread.h"
#include "trellis/base/resources.h"
#include "trellis/core/test_support/browser_init.h"

namespace trellis {
namespace {

namespace fs = std::filesystem;

// A bundle of its own, named by OnInit, whose files a test can spoil after the warm-up: what the
// windows then get shows what the warm-up had decoded.
class FirstShowWarmUpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A folder per test: the image cache keeps what it decoded by path.
    bundle_ = fs::temp_directory_path() /
              ("warm_up_test_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name()) /
              "TrellisResources.bundle";
    fs::create_directories(bundle_);
    writeImage("first.png", 10, Qt::red);
    writeImage("first@200.png", 20, Qt::blue);
    writeImage("second.png", 12, Qt::green);
    test::initWithBundle(bundle_.string());
  }
  void TearDown() override { fs::remove_all(bundle_.parent_path()); }

  void writeImage(const std::string& name, int size, Qt::GlobalColor color) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(color);
    ASSERT_TRUE(image.save(QString::fromStdString((bundle_ / name).string())));
  }
  void spoil(const std::string& name) { std::ofstream(bundle_ / name) << "not an image"; }

  static void runWarmUp() {
    bool done = false;
    runFirstShowWarmUp([&] { done = true; });
    ASSERT_TRUE(platform::runMainLoopUntil([&] { return done; }, 10000));
  }

  fs::path bundle_;
};

TEST_F(FirstShowWarmUpTest, DecodesTheBundlesImagesBeforeAnyWindowAsksForThem) {
  runWarmUp();
  spoil("first.png");
  spoil("second.png");
  // Both come from what the warm-up decoded, not from the spoiled files.
  const QImage first = getImage("first.png", false);
  const QImage second = getImage("second.png", false);
  ASSERT_FALSE(first.isNull());
  ASSERT_FALSE(second.isNull());
  EXPECT_EQ(first.size(), QSize(10, 10));
  EXPECT_EQ(first.pixelColor(0, 0), QColor(Qt::red));
  EXPECT_EQ(second.pixelColor(0, 0), QColor(Qt::green));
}

TEST_F(FirstShowWarmUpTest, ReadsTheBundleInTheLoopsIdleMomentsNotWhenStarted) {
  bool done = false;
  runFirstShowWarmUp([&] { done = true; });
  // Spoiled after the start, before the loop ran: the warm-up has not read it yet.
  spoil("second.png");
  ASSERT_TRUE(platform::runMainLoopUntil([&] { return done; }, 10000));
  EXPECT_TRUE(getImage("second.png", false).isNull());
}

TEST_F(FirstShowWarmUpTest, DecodesOnlyTheScreensDensity) {
  runWarmUp();  // a screen of normal density (offscreen platform)
  spoil("first@200.png");
  // The high-density variant was never decoded: a high-density request falls back to the
  // normal image, which was.
  const QImage image = getImage("first.png", true);
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.size(), QSize(10, 10));
  EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::red));
}

}  // namespace
}  // namespace trellis
