/*
 * Checks the resource lookups against a bundle folder built on disk for each fixture test and made
 * known through initWith. A lookup goes from the bundle's path to a file name and then to a URL or
 * a decoded picture. Normal images are red and "@200" variants blue, so one pixel tells which file
 * was used. The text measuring tests at the end need no bundle and run without the fixture.
 */
#include "trellis/base/resources.h"

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>
#include <QUrl>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/base/log_capture.h"
#include "platform/base/main_thread.h"
#include "trellis/core/test_support/browser_init.h"

namespace trellis {
namespace {

namespace fs = std::filesystem;

// A bundle of its own with images of known sizes, installed through OnInit.
class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder is named after the process, so fixture tests in one process share their paths.
    // Decoded images are cached by path, and a test may get a picture decoded for an earlier one:
    // keep the pictures written under these names the same for every test.
    bundle_ = fs::temp_directory_path() / ("resources_test_" + std::to_string(::getpid())) /
              "TrellisResources.bundle";
    fs::create_directories(bundle_);
    writeImage("both.png", 10, Qt::red);
    writeImage("both@200.png", 20, Qt::blue);
    writeImage("normal_only.png", 10, Qt::red);
    writeImage("variant_only@200.png", 20, Qt::blue);
    writeImage("a.png.b.png", 10, Qt::red);
    // The name that replacing both ".png" parts of "a.png.b.png" gives.
    writeImage("a@200.png.b@200.png", 20, Qt::blue);
    // Normal and variant differ in shape as well as scale: 10x8 against 25x30.
    writeImage("odd.png", 10, 8, Qt::red);
    writeImage("odd@200.png", 25, 30, Qt::blue);
    std::ofstream(bundle_ / "bogus.png") << "not an image";
    initWith(bundle_.string());
  }
  void TearDown() override { fs::remove_all(bundle_.parent_path()); }

  void writeImage(const std::string& name, int size, Qt::GlobalColor color) {
    writeImage(name, size, size, color);
  }
  void writeImage(const std::string& name, int width, int height, Qt::GlobalColor color) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(color);
    // A failed assertion leaves this helper alone; SetUp goes on to the next image.
    ASSERT_TRUE(image.save(QString::fromStdString((bundle_ / name).string())));
  }

  static void initWith(const std::string& path) { test::initWithBundle(path); }

  fs::path bundle_;
};

TEST_F(ResourcesTest, HighDensityPrefersTheVariantAtTheNormalSize) {
  QImage image = getImage("both.png", true);
  ASSERT_FALSE(image.isNull());
  // The variant is 20 pixels wide with a device pixel ratio of 2, which makes 10 logical pixels.
  EXPECT_EQ(image.deviceIndependentSize(), QSizeF(10, 10));
  EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::blue));

  QImage fallback = getImage("normal_only.png", true);
  ASSERT_FALSE(fallback.isNull());
  EXPECT_EQ(fallback.pixelColor(0, 0), QColor(Qt::red));

  // Without the normal image the variant is not tried.
  EXPECT_TRUE(getImage("variant_only.png", true).isNull());
  // Every ".png" of the name is replaced.
  EXPECT_EQ(getImage("a.png.b.png", true).pixelColor(0, 0), QColor(Qt::blue));
}

TEST_F(ResourcesTest, AVariantOfAnotherScaleStillHasTheNormalLogicalSize) {
  QImage image = getImage("odd.png", true);
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.deviceIndependentSize(), QSizeF(10, 8));
  // Twice 10x8. The 25x30 variant is stretched to it without keeping its proportions, and the
  // ratio of 2 then gives the logical 10x8 above.
  EXPECT_EQ(image.size(), QSize(20, 16));
  EXPECT_EQ(image.pixelColor(10, 8), QColor(Qt::blue));
}

TEST_F(ResourcesTest, NormalDensityUsesTheNormalImage) {
  QImage image = getImage("both.png", false);
  EXPECT_EQ(image.size(), QSize(10, 10));
  EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::red));
}

TEST_F(ResourcesTest, MissingNamesLogAndUndecodableFilesGiveNothing) {
  platform::LogCapture log;
  EXPECT_FALSE(getResourceUrl("missing.png").has_value());
  EXPECT_TRUE(log.contains("!!!getImage failed! TrellisResources.bundle path is " +
                           bundle_.string() + ",resourcename = missing.png"));
  // This path leads back to a file that exists, so it is the slash in the name that gets it
  // refused, not a missing file.
  EXPECT_FALSE(getResourceUrl("../TrellisResources.bundle/both.png").has_value());
  // The file is found but does not decode. The null normal image is returned before any variant is
  // tried, so the density of the screen running the test does not matter.
  EXPECT_TRUE(getImage("bogus.png").isNull());
  auto url = getResourceUrl("both.png");
  ASSERT_TRUE(url.has_value());
  EXPECT_EQ(*url, "file://" + (bundle_ / "both.png").string());
}

TEST_F(ResourcesTest, ResourceUrlsArePercentEncoded) {
  const fs::path folder = bundle_.parent_path() / "My 资源 #1";
  const fs::path bundle = folder / "TrellisResources.bundle";
  fs::create_directories(bundle);
  std::ofstream(bundle / "warm.wav") << "RIFF";
  initWith(bundle.string());
  const auto url = getResourceUrl("warm.wav");
  ASSERT_TRUE(url.has_value());
  // The two Chinese characters are three UTF-8 bytes each, hence six escapes. An unescaped "#"
  // would start the URL's fragment and cut the path short.
  EXPECT_EQ(*url, "file://" + bundle_.parent_path().string() +
                      "/My%20%E8%B5%84%E6%BA%90%20%231/TrellisResources.bundle/warm.wav");
  EXPECT_EQ(QUrl(QString::fromStdString(*url)).toLocalFile().toStdString(),
            (bundle / "warm.wav").string());
}

TEST_F(ResourcesTest, ImagesComeFromTheBundleOfTheLatestInit) {
  // Puts the red picture in the image cache, so the green one below shows that the same name in
  // another bundle has its own entry.
  ASSERT_EQ(getImage("both.png", false).pixelColor(0, 0), QColor(Qt::red));
  const fs::path other = bundle_.parent_path() / "Other.bundle";
  fs::create_directories(other);
  QImage green(10, 10, QImage::Format_ARGB32);
  green.fill(Qt::green);
  ASSERT_TRUE(green.save(QString::fromStdString((other / "both.png").string())));
  initWith(other.string());
  EXPECT_EQ(getImage("both.png", false).pixelColor(0, 0), QColor(Qt::green));
  // A file that is gone is not found, even after it was drawn once.
  fs::remove(other / "both.png");
  // The green picture is still cached under this path, but the lookup first checks that the file
  // exists and stops there.
  EXPECT_TRUE(getImage("both.png", false).isNull());
}

TEST_F(ResourcesTest, ParentFolderOfTheBundle) {
  EXPECT_EQ(getResourceParentDir(), bundle_.parent_path().string());
  // With the slash left on, cutting at the last "/" would give the bundle itself instead of its
  // parent.
  initWith(bundle_.string() + "/");
  EXPECT_EQ(getResourceParentDir(), bundle_.parent_path().string());
  initWith(bundle_.string() + "//");
  EXPECT_EQ(getResourceParentDir(), bundle_.parent_path().string());
  initWith("NoFolder.bundle");
  EXPECT_EQ(getResourceParentDir(), ".");
}

TEST(TextSizeTest, MeasuresOneLineInTheSystemFont) {
  const QSizeF small = getTextSize("Download", 12);
  const QSizeF large = getTextSize("Download", 24);
  const QSizeF bold = getBoldTextSize("Download", 12);
  EXPECT_GT(small.width(), 0);
  // Twice the font size gives about twice the width; 1.5 leaves room for rounding in the glyph
  // widths.
  EXPECT_GT(large.width(), small.width() * 1.5);
  EXPECT_GT(large.height(), small.height());
  EXPECT_GE(bold.width(), small.width());
  // CJK text must have glyphs of its own, not an empty measure.
  EXPECT_GT(getTextSize("下载完成", 12).width(), 30);
}

TEST(TextSizeTest, NoSizeMeansTheSystemFontsOwnSize) {
  const QFontMetricsF system(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
  // A pixel size is set on the font just for values above 0, so these three measure the same.
  for (int size : {0, -1, -24}) {
    EXPECT_EQ(getTextSize("Download", size),
              QSizeF(system.horizontalAdvance("Download"), system.height()))
        << size;
  }
  QFont bold = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  bold.setBold(true);
  const QFontMetricsF bold_metrics(bold);
  EXPECT_EQ(getBoldTextSize("Download", 0).width(), bold_metrics.horizontalAdvance("Download"));
  // Size 1 is a real request for a tiny font, so the large gap shows that 0 is not treated as a
  // very small size.
  EXPECT_GT(getTextSize("Download", 0).width(), getTextSize("Download", 1).width() * 4);
}

}  // namespace
}  // namespace trellis
