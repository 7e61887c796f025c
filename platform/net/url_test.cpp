/*
 * Checks that address parsing takes absolute http and https text and leaves the path encoded, and
 * that percent-decoding is a separate step yielding raw bytes.
 */
#include "platform/net/url.h"

#include <gtest/gtest.h>

namespace platform::net {
namespace {

TEST(UrlTest, ParsesHttpAddressesAndKeepsThePathEncoded) {
  const auto url = parseUrl("https://dl.zelk.example/a%20b/Zelk%2F1.dmg?x=1#top");
  ASSERT_TRUE(url);
  EXPECT_EQ(url->path, "/a%20b/Zelk%2F1.dmg");
  EXPECT_EQ(url->host, "dl.zelk.example");
  EXPECT_EQ(parseUrl("http://127.0.0.1:8080")->path, "/");
  EXPECT_EQ(parseUrl("http://user@127.0.0.1:8080")->host, "127.0.0.1");
}

TEST(UrlTest, RefusesWhatIsNotAnAbsoluteHttpAddress) {
  for (const char* text : {"", "not an address", "/relative/path", "file:///etc/passwd",
                           "ftp://zelk.example/x", "http://"}) {
    EXPECT_FALSE(parseUrl(text)) << text;
  }
  // The explicit length of 23 carries the view past the NUL after 21 characters; built from the
  // pointer alone, it would stop at a valid address.
  EXPECT_FALSE(parseUrl(std::string_view("http://zelk.example/a\0b", 23)));
}

TEST(UrlTest, PercentDecodingYieldsRawBytes) {
  EXPECT_EQ(percentDecode("Zelk%20Setup.dmg"), "Zelk Setup.dmg");
  EXPECT_EQ(percentDecode("a%2Fb"), "a/b");
  EXPECT_EQ(percentDecode("a%00b"), std::string("a\0b", 3));
  EXPECT_EQ(percentDecode("%E4%B8%8B%E8%BD%BD"), "下载");
}

}  // namespace
}  // namespace platform::net
