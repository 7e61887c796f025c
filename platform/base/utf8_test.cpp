#include "platform/base/utf8.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(Utf8Test, AcceptsWellFormedAndRefusesMalformedSequences) {
  struct Case {
    std::string text;
    bool valid;
  } cases[] = {
      {"plain", true},
      {"下载完成", true},
      {"\xF0\x9F\x98\x80", true},   // U+1F600
      {"\xC0\xAF", false},          // overlong "/"
      {"\xED\xA0\x80", false},      // surrogate
      {"\xF4\x90\x80\x80", false},  // past U+10FFFF
      {"\xE4\xB8", false},          // cut short
      {"\x80", false},
      // Long ASCII runs are skipped in words: what follows a run, or sits across a word's end,
      // is still read byte by byte.
      {"abcdefgh", true},
      {"abcdefgh\x80", false},
      {"abcdefg\xE4\xB8\x8B", true},
      {"abcdefg\xE4\xB8", false},
      {"0123456789abcde\xC0\xAF", false},
      {"0123456789abcdef\xE4\xB8\x8Bxyz0123456789", true},
      {"0123456789abcdef\xE4\xB8\x8Bxyz01234567\xFF", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(isValidUtf8(c.text), c.valid) << c.text;
  }
}

TEST(Utf8Test, HostTextTurnsNullAndMalformedIntoEmpty) {
  EXPECT_EQ(hostText(nullptr), "");
  EXPECT_EQ(hostText("\xff\xfe"), "");
  EXPECT_EQ(hostText("ok"), "ok");
}

}  // namespace
}  // namespace platform
