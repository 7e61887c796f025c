#include "trellis/base/global_info.h"

#include <gtest/gtest.h>

#include "platform/base/log_capture.h"

namespace trellis {
namespace {

TEST(GlobalInfoTest, ParsesTextKeysAndClearsOtherKinds) {
  GlobalInfo info;
  platform::LogCapture log;
  EXPECT_TRUE(info.ParseGloablInfo(R"({"resource_bundle_path":"/b/TrellisResources.bundle",
                                       "browser_version":"125.0.6422.61"})"));
  EXPECT_EQ(info.resource_bundle_path_(), "/b/TrellisResources.bundle");
  EXPECT_EQ(info.browser_version_(), "125.0.6422.61");
  EXPECT_TRUE(log.contains("ParseGloablInfo value is {"));

  // A good text that lacks a key, or holds another kind, clears that field.
  EXPECT_TRUE(info.ParseGloablInfo(R"({"browser_version":3})"));
  EXPECT_EQ(info.resource_bundle_path_(), "");
  EXPECT_EQ(info.browser_version_(), "");
}

TEST(GlobalInfoTest, FailedParsesKeepThePreviousSettings) {
  GlobalInfo info;
  ASSERT_TRUE(info.ParseGloablInfo(R"({"resource_bundle_path":"/a","browser_version":"1.0"})"));
  for (const char* bad : {"", "{", "{\"browser_version\":\"\xff\"}"}) {
    EXPECT_FALSE(info.ParseGloablInfo(bad)) << bad;
    EXPECT_EQ(info.resource_bundle_path_(), "/a");
    EXPECT_EQ(info.browser_version_(), "1.0");
  }
  // A bare scalar parses and has no keys.
  EXPECT_TRUE(info.ParseGloablInfo("7"));
  EXPECT_EQ(info.browser_version_(), "");
}

}  // namespace
}  // namespace trellis
