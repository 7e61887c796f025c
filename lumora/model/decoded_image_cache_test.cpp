#include "lumora/model/decoded_image_cache.h"

#include <gtest/gtest.h>

#include "lumora/model/image_cache_folder.h"
#include "lumora/model/image_inspector.h"
#include "tests/support/test_images.h"

namespace lumora {
namespace {

std::shared_ptr<const StoredImage> storedPhoto(ImageCacheFolder& folder, const QSize& size) {
  const QByteArray bytes = test_support::makeJpeg(size);
  const auto inspected = inspectImage(bytes, QSize(16, 16));
  const QString path = inspected ? folder.write(bytes) : QString();
  return path.isEmpty() ? nullptr : ImageCacheFolder::keep(path, *inspected);
}

TEST(DecodedImageCacheTest, KeepsTheRecentPicturesWithinItsBudget) {
  ImageCacheFolder folder;
  std::vector<std::shared_ptr<const StoredImage>> photos;
  for (int i = 0; i < 4; ++i) {
    photos.push_back(storedPhoto(folder, QSize(400, 300)));
    ASSERT_TRUE(photos.back());
  }
  const qint64 one = 200LL * 150 * 4;  // decoded to fit 200 x 200
  DecodedImageCache cache(2 * one);
  for (const auto& photo : photos) {
    EXPECT_EQ(cache.image(photo, QSize(200, 200)).size(), QSize(200, 150));
  }
  EXPECT_EQ(cache.size(), 2u);
  EXPECT_LE(cache.usedBytes(), 2 * one);
  // The most recent one comes from the cache: the same pixels, not a new decoding.
  const QImage again = cache.image(photos[3], QSize(200, 200));
  EXPECT_EQ(again.cacheKey(), cache.image(photos[3], QSize(200, 200)).cacheKey());
  // A picture larger than the whole budget is still shown, alone.
  DecodedImageCache tiny(10);
  EXPECT_FALSE(tiny.image(photos[0], QSize(400, 300)).isNull());
  EXPECT_EQ(tiny.size(), 1u);
  EXPECT_TRUE(cache.image(nullptr, QSize(10, 10)).isNull());
}

}  // namespace
}  // namespace lumora
