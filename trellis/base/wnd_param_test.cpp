/*
 * Feeds placement JSON to the parser and compares the result and every field with the expected
 * record, then tries input that must be rejected.
 */
#include "trellis/base/wnd_param.h"

#include <gtest/gtest.h>

#include <string>

namespace trellis {
namespace {

// The record a case expects; fields not named are zero.
struct Expected {
  int64_t x = 0, y = 0, w = 0, h = 0, parent = 0;
  bool is_child = false, is_close_on_deactive = false, can_resize = false,
       is_center_on_show = false;
};

// Fractions are cut toward zero (12.9 gives 12, -3.5 gives -3), numbers and booleans convert into
// each other, and strings, arrays, objects and null leave zero. The parent value is 2^53 + 1,
// which a double cannot hold, so it survives only if integers are never read through one.
TEST(ParseWndInitParamTest, CasesOfThePlacementJson) {
  struct Case {
    const char* text;
    bool ok;
    Expected expected;
  } cases[] = {
      {"", true, {}},
      {"{", false, {}},
      {"[1,2,3]", true, {}},
      {"42", true, {}},
      {R"({"x":100,"y":"200"})", true, {.x = 100}},
      {R"({"x":12.9,"is_child":true,"can_resize":1})",
       true,
       {.x = 12, .is_child = true, .can_resize = true}},
      {R"({"x":-3.5,"w":360,"h":600,"parent":9007199254740993,"is_close_on_deactive":0,
           "is_center_on_show":true,"y":null})",
       true,
       {.x = -3, .w = 360, .h = 600, .parent = 9007199254740993, .is_center_on_show = true}},
      {R"({"x":true,"y":false,"w":[1],"h":{"v":1}})", true, {.x = 1}},
  };
  for (const auto& c : cases) {
    WndParam param;
    param.x = 77;  // every field is written, whatever the input
    param.is_child = true;
    EXPECT_EQ(ParseWndInitParam(c.text, param), c.ok) << c.text;
    EXPECT_EQ(param.x, c.expected.x) << c.text;
    EXPECT_EQ(param.y, c.expected.y) << c.text;
    EXPECT_EQ(param.w, c.expected.w) << c.text;
    EXPECT_EQ(param.h, c.expected.h) << c.text;
    EXPECT_EQ(param.parent, c.expected.parent) << c.text;
    EXPECT_EQ(param.is_child, c.expected.is_child) << c.text;
    EXPECT_EQ(param.is_close_on_deactive, c.expected.is_close_on_deactive) << c.text;
    EXPECT_EQ(param.can_resize, c.expected.can_resize) << c.text;
    EXPECT_EQ(param.is_center_on_show, c.expected.is_center_on_show) << c.text;
  }
}

TEST(ParseWndInitParamTest, HostileInputIsRefusedWithoutHarm) {
  WndParam param{};
  // The brackets balance, so depth is the only objection; the parser has to return false instead
  // of exhausting the stack.
  EXPECT_FALSE(ParseWndInitParam(std::string(100000, '[') + std::string(100000, ']'), param));
  // The byte 0xFF never occurs in valid UTF-8.
  EXPECT_FALSE(ParseWndInitParam("{\"x\":\"\xff\"}", param));
  EXPECT_EQ(param.x, 0);
}

}  // namespace
}  // namespace trellis
