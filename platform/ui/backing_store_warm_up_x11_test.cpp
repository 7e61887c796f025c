#include "platform/ui/backing_store_warm_up.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <QBackingStore>
#include <QImage>
#include <QWidget>

#include <cstdint>
#include <vector>

namespace ui {
namespace {

// How many pages of `image` the process holds in memory now.
size_t residentPages(const QImage& image, size_t& pages) {
  const auto page = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
  const auto start = reinterpret_cast<uintptr_t>(image.constBits()) & ~(page - 1);
  const auto end = (reinterpret_cast<uintptr_t>(image.constBits()) +
                    static_cast<uintptr_t>(image.sizeInBytes()) + page - 1) &
                   ~(page - 1);
  pages = (end - start) / page;
  std::vector<unsigned char> resident(pages);
  if (::mincore(reinterpret_cast<void*>(start), end - start, resident.data()) != 0) {
    return 0;
  }
  size_t count = 0;
  for (unsigned char flags : resident) {
    count += flags & 1;
  }
  return count;
}

const QImage* storeImage(QWidget& window) {
  QPaintDevice* device = window.backingStore() ? window.backingStore()->paintDevice() : nullptr;
  return device && device->devType() == QInternal::Image ? static_cast<const QImage*>(device)
                                                         : nullptr;
}

TEST(BackingStoreWarmUpTest, HiddenWindowGetsItsPixelsInMemoryBeforeItsFirstPaint) {
  QWidget window;
  window.resize(300, 200);
  window.winId();
  warmUpBackingStore(&window, QSize(1200, 900));
  const QImage* image = storeImage(window);
  ASSERT_TRUE(image);
  EXPECT_GE(image->deviceIndependentSize().toSize().width(), 1200);
  EXPECT_GE(image->deviceIndependentSize().toSize().height(), 900);
  size_t pages = 0;
  EXPECT_EQ(residentPages(*image, pages), pages);
  EXPECT_GT(pages, 256u);  // megabytes, not a page or two
}

TEST(BackingStoreWarmUpTest, WindowWithoutANativeHandleIsLeftAlone) {
  QWidget window;
  warmUpBackingStore(&window, QSize(1200, 900));
  EXPECT_FALSE(window.windowHandle());
  warmUpBackingStore(nullptr, QSize(1200, 900));
}

}  // namespace
}  // namespace ui
