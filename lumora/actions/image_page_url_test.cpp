/*
 * Checks the viewer page address and the escaping of the picture address inside it.
 */
#include "lumora/actions/image_page_url.h"

#include <gtest/gtest.h>

namespace lumora {
namespace {

TEST(ImagePageUrlTest, SourceIsEscapedWithEveryReservedCharacter) {
  const std::string page = imagePageUrl("https://img.zelk.example",
                                        "https://cdn.example/a b/图.svg?x=1&y=[2]#f", 1700000000);
  // The space becomes %20, not a plus, and 图 becomes its three UTF-8 bytes, %E5%9B%BE.
  EXPECT_EQ(page,
            "https://img.zelk.example/plug/imageView/imgView.html?_t=1700000000&src="
            "https%3A%2F%2Fcdn.example%2Fa%20b%2F%E5%9B%BE.svg%3Fx%3D1%26y%3D%5B2%5D%23f");
  EXPECT_EQ(escapeUrlComponent("!#$%&'()*+,/:;=?@[]"),
            "%21%23%24%25%26%27%28%29%2A%2B%2C%2F%3A%3B%3D%3F%40%5B%5D");
}

}  // namespace
}  // namespace lumora
