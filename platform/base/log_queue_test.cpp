#include "platform/base/log_queue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

constexpr size_t kCapacity = 16 * 1024;

// What a writer reads of a batch: each line's text, with "dropped N" where a notice goes.
struct Taken {
  std::vector<std::string> texts;
  std::vector<SecretSnapshot> secrets;
  uint64_t end = 0;
  uint64_t last_sequence = 0;
};

Taken takeAll(LogQueue& queue) {
  LogQueue::Batch batch = queue.take();
  Taken taken;
  uint64_t position = batch.begin;
  while (position != batch.end) {
    const LogQueue::Line line = queue.read(position, batch.secrets);
    if (line.dropped_before > 0) {
      taken.texts.push_back("dropped " + std::to_string(line.dropped_before));
    }
    taken.texts.push_back(renderLogCall(line.stage, line.data));
    taken.secrets.push_back(line.secrets);
    taken.last_sequence = line.sequence;
  }
  if (batch.dropped_after > 0) {
    taken.texts.push_back("dropped " + std::to_string(batch.dropped_after));
  }
  taken.end = batch.end;
  return taken;
}

std::string line(int i) {
  return "line " + std::to_string(i) + " " + std::string(100 + i % 7, 'x');
}

// Fills the queue until a line is dropped; returns how many were queued.
int fill(LogQueue& queue, int first) {
  int i = first;
  while (queue.push(LogStage::kText, line(i)) == LogQueue::Push::kQueued) {
    EXPECT_LE(queue.heldBytes(), kCapacity);
    ++i;
  }
  return i - first;
}

TEST(LogQueueTest, DropsPastItsBoundAndSaysHowManyWhereTheyWereDropped) {
  LogQueue queue(kCapacity);
  const int queued = fill(queue, 0);  // the line that did not fit is the first dropped
  ASSERT_GT(queued, 10);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(queue.push(LogStage::kText, line(1000 + i)), LogQueue::Push::kDropped);
  }
  EXPECT_LE(queue.heldBytes(), kCapacity);

  // Taken but not yet written: still held, so nothing more fits.
  Taken taken = takeAll(queue);
  ASSERT_EQ(taken.texts.size(), static_cast<size_t>(queued) + 1);
  for (int i = 0; i < queued; ++i) {
    EXPECT_EQ(taken.texts[i], line(i));
  }
  EXPECT_EQ(taken.texts.back(), "dropped 5");
  EXPECT_EQ(queue.push(LogStage::kText, "dropped while the batch is written"),
            LogQueue::Push::kDropped);

  // Room returns once written: the next line says what was dropped before it.
  queue.release(taken.end, taken.last_sequence, 0);
  EXPECT_EQ(queue.heldBytes(), 0u);
  EXPECT_EQ(queue.push(LogStage::kText, "room again"), LogQueue::Push::kQueued);
  taken = takeAll(queue);
  EXPECT_EQ(taken.texts, (std::vector<std::string>{"dropped 1", "room again"}));
}

// Lines of many sizes through a small ring, many times round: each comes out whole and in
// order, including those that would have crossed the ring's end.
TEST(LogQueueTest, LinesWrapRoundTheRingWhole) {
  LogQueue queue(kCapacity);
  int next_in = 0;
  int next_out = 0;
  for (int round = 0; round < 50; ++round) {
    next_in += fill(queue, next_in);
    ++next_in;  // the one that was dropped
    const Taken taken = takeAll(queue);
    for (const std::string& text : taken.texts) {
      if (text.starts_with("dropped")) {
        EXPECT_EQ(text, "dropped 1");
        ++next_out;
        continue;
      }
      ASSERT_EQ(text, line(next_out)) << "round " << round;
      ++next_out;
    }
    queue.release(taken.end, taken.last_sequence, 0);
  }
  EXPECT_GT(next_in, static_cast<int>(50 * kCapacity / 150));
}

// The writer reads a batch while the next lines come and gives its room back only after them:
// the queue never empties, so the lines keep going round the ring (an empty queue starts again
// at the ring's start), and none overwrites a line not yet given back.
TEST(LogQueueTest, LinesWrapRoundTheRingWhileTheWriterIsBehind) {
  LogQueue queue(kCapacity);
  int next_in = 0;
  int next_out = 0;
  const auto push = [&](int count) {
    for (int i = 0; i < count; ++i) {
      ASSERT_EQ(queue.push(LogStage::kText, line(next_in++)), LogQueue::Push::kQueued);
    }
  };
  push(20);
  for (int round = 0; round < 60; ++round) {
    LogQueue::Batch batch = queue.take();
    push(20 + round % 9);  // while the batch is being written
    uint64_t position = batch.begin;
    uint64_t sequence = 0;
    while (position != batch.end) {
      const LogQueue::Line taken = queue.read(position, batch.secrets);
      ASSERT_EQ(renderLogCall(taken.stage, taken.data), line(next_out++)) << "round " << round;
      sequence = taken.sequence;
    }
    queue.release(batch.end, sequence, 0);
  }
  EXPECT_GT(static_cast<size_t>(next_out) * 100, 8 * kCapacity);  // round the ring many times
}

TEST(LogQueueTest, ALineLargerThanTheRoomLeftIsDroppedWhileSmallerOnesStillFit) {
  LogQueue queue(kCapacity);
  EXPECT_EQ(queue.push(LogStage::kText, std::string(kCapacity, 'b')), LogQueue::Push::kDropped);
  EXPECT_EQ(queue.push(LogStage::kText, "small"), LogQueue::Push::kQueued);
  EXPECT_EQ(takeAll(queue).texts, (std::vector<std::string>{"dropped 1", "small"}));
}

// The secret set travels with the first line after each change, and only then.
TEST(LogQueueTest, TheSecretSetGoesWithTheFirstLineAfterItChanged) {
  LogQueue queue(kCapacity);
  queue.push(LogStage::kText, "first");
  queue.push(LogStage::kText, "second");
  registerSecret("queue-test-secret");
  queue.push(LogStage::kText, "third");
  unregisterSecret("queue-test-secret");
  const Taken taken = takeAll(queue);
  ASSERT_EQ(taken.secrets.size(), 3u);
  ASSERT_TRUE(taken.secrets[0]);
  EXPECT_FALSE(taken.secrets[1]);
  ASSERT_TRUE(taken.secrets[2]);
  EXPECT_EQ(maskSecrets("queue-test-secret", *taken.secrets[2]), kMaskedValue);
  EXPECT_EQ(maskSecrets("queue-test-secret", *taken.secrets[0]), "queue-test-secret");
}

TEST(LogQueueTest, NothingIsQueuedAfterStopAndTakeEndsOnceDrained) {
  LogQueue queue(kCapacity);
  queue.push(LogStage::kText, "before");
  queue.stop();
  EXPECT_EQ(queue.push(LogStage::kText, "after"), LogQueue::Push::kStopped);
  EXPECT_EQ(takeAll(queue).texts, std::vector<std::string>{"before"});
  EXPECT_TRUE(queue.take().empty());
}

}  // namespace
}  // namespace platform
