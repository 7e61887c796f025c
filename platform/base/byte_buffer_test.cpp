/*
 * Checks that ByteBuffer keeps its bytes through growth, an explicit reserve and a move, and when
 * a reservation is refused.
 */
#include "platform/base/byte_buffer.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

TEST(ByteBufferTest, AppendsAcrossGrowthWithoutLosingBytes) {
  ByteBuffer buffer;
  std::string expected;
  // Pieces of awkward sizes carry the buffer through several remaps, small pages to huge ones.
  for (size_t i = 0; i < 300; ++i) {
    // Lengths run from 1 to 40000 bytes, and the letter changes with each piece, so lost or
    // misplaced bytes show up.
    const std::string piece(1 + (i * 7919) % 40000, static_cast<char>('a' + i % 26));
    ASSERT_TRUE(buffer.append(piece));
    expected += piece;
  }
  EXPECT_EQ(buffer.size(), expected.size());
  EXPECT_TRUE(buffer.view() == expected);
  EXPECT_GE(buffer.capacity(), buffer.size());
}

TEST(ByteBufferTest, ReserveKeepsContentAndMoveHandsItOver) {
  ByteBuffer buffer(std::string_view("head", 4));
  ASSERT_TRUE(buffer.reserve(5 * 1024 * 1024));
  EXPECT_EQ(buffer.view(), "head");
  // The explicit length keeps the leading NUL, which a plain C string conversion would take as the
  // end.
  ASSERT_TRUE(buffer.append(std::string_view("\0tail", 5)));
  ByteBuffer moved = std::move(buffer);
  EXPECT_TRUE(buffer.empty());
  EXPECT_EQ(buffer.data(), nullptr);
  EXPECT_EQ(moved.view(), std::string_view("head\0tail", 9));
  moved.release();
  EXPECT_TRUE(moved.empty());
  EXPECT_EQ(moved.capacity(), 0u);
}

TEST(ByteBufferTest, ImpossibleSizeIsRefusedAndLeavesTheBufferAsItWas) {
  ByteBuffer buffer(std::string_view("keep"));
  // 2^62 bytes exceed the address space, so the remap fails before any member changes.
  EXPECT_FALSE(buffer.reserve(size_t{1} << 62));
  EXPECT_EQ(buffer.view(), "keep");
}

}  // namespace
}  // namespace platform
