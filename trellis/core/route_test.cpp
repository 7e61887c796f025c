#include "trellis/core/route.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>

#include "platform/base/main_thread.h"

namespace trellis {
namespace {

// What one receiver saw: the thread it ran on and the text it got.
struct Seen {
  std::thread::id thread;
  std::string text;
};

TEST(RouteTest, MainThreadRoutesHopWithCopiesCallerRoutesDoNot) {
  const std::thread::id main_id = std::this_thread::get_id();
  std::optional<Seen> seen;
  const auto record = [&](const std::string& text) {
    seen = Seen{std::this_thread::get_id(), text};
  };
  const MainThreadRoute<const std::string&> on_main = record;
  const CallerThreadRoute<const std::string&> on_caller = record;

  std::thread([&] {
    std::string text = "from the host";
    on_main(text);
    text = "changed after the call";  // the posted call holds its own copy
  }).join();
  EXPECT_FALSE(seen.has_value()) << "ran before the main thread iterated";
  ASSERT_TRUE(platform::runMainLoopUntil([&] { return seen.has_value(); }, 5000));
  EXPECT_EQ(seen->thread, main_id);
  EXPECT_EQ(seen->text, "from the host");

  seen.reset();
  on_main("on the main thread");  // no hop when already there
  ASSERT_TRUE(seen.has_value());
  EXPECT_EQ(seen->text, "on the main thread");

  seen.reset();
  std::thread([&] { on_caller("caller"); }).join();
  ASSERT_TRUE(seen.has_value());
  EXPECT_NE(seen->thread, main_id);
}

}  // namespace
}  // namespace trellis
