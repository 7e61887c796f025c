// Paging through a long conversation of large photographs keeps the viewer's memory bounded: the
// pictures stay encoded on disk and only the shown ones are decoded.

#include <gtest/gtest.h>

#include <string>

#include "lumora/model/images_model.h"
#include "lumora/test_support/viewer_test.h"
#include "lumora/widgets/thumbnail_strip.h"
#include "lumora/window/lumora_window_controller.h"
#include "platform/base/files.h"
#include "platform/base/proc_records.h"
#include "tests/support/test_images.h"

namespace lumora {
namespace {

// Resident and peak resident memory of this process, in bytes.
long long statusBytes(const char* field) {
  const auto bytes =
      platform::bytesOfStatus(platform::readFile("/proc/self/status").value_or(""), field);
  return bytes ? static_cast<long long>(*bytes) : -1;
}

class ViewerMemoryTest : public test::ViewerTest {};

TEST_F(ViewerMemoryTest, FiveHundredTwelveMegapixelPhotosStayWithinTheBudget) {
  constexpr int kPictures = 500;
  const QByteArray photo = test_support::makeJpeg(QSize(4000, 3000), QColor(30, 110, 170), 70);
  std::vector<std::string> names;
  for (int i = 0; i < kPictures; ++i) {
    names.push_back("photo" + std::to_string(i) + ".jpg");
    server_.add(names.back(), photo);
  }
  const long long before = statusBytes("VmRSS");
  LumoraWindowController* viewer = open(imageList(names));
  ASSERT_TRUE(viewer);
  ASSERT_TRUE(waitForAllLoaded(120000));
  for (int i = 1; i < kPictures; ++i) {
    viewer->strip()->setSelectionIndex(static_cast<size_t>(i));
  }
  const long long after = statusBytes("VmRSS");
  // Every picture was fetched and each one shown; the decoded ones held are a handful.
  EXPECT_EQ(server_.imageGets().size(), static_cast<size_t>(kPictures));
  EXPECT_TRUE(viewer->model().images().back().exist);
  // Decoding them all whole would take 500 x 48 MB; the budget allows a small fraction of that.
  EXPECT_LT(after - before, 1LL << 30)
      << "resident memory grew by " << (after - before) / (1 << 20) << " MiB";
  std::printf("resident memory grew by %lld MiB, peak %lld MiB\n", (after - before) >> 20,
              statusBytes("VmHWM") >> 20);
}

}  // namespace
}  // namespace lumora
