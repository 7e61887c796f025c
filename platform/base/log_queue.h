#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string_view>

#include "platform/base/log_message.h"
#include "platform/base/secret_mask.h"

namespace platform {

// The lines between the threads that log and the log thread: one ring of `capacity` bytes,
// allocated once, so that a thread that logs neither allocates nor frees (nor meets the log
// thread's frees in the allocator) and never waits for the writer. When the ring is full a new
// line is dropped and counted, and the log says how many were dropped there. Lines keep their
// order; each goes with the secret set of the moment it was queued.
class LogQueue {
 public:
  explicit LogQueue(size_t capacity);
  LogQueue(const LogQueue&) = delete;
  LogQueue& operator=(const LogQueue&) = delete;

  enum class Push {
    kQueued,
    kDropped,
    kStopped,  // nothing is queued after stop(): the caller writes the line itself
    // The secret set changed and holds more than half the ring (a huge cookie): the caller
    // masks the line itself and queues it as final, which needs no set.
    kMaskHere,
  };
  // Copies `data` into the ring.
  Push push(LogStage stage, std::string_view data);

  // One queued line, as the writer reads it.
  struct Line {
    LogStage stage = LogStage::kText;
    std::string_view data;  // in the ring: valid until released
    uint64_t dropped_before = 0;
    SecretSnapshot secrets;  // null: the previous line's set still holds
    uint64_t sequence = 0;
  };
  // What take() hands the writer: the lines in [begin, end) of the ring.
  struct Batch {
    uint64_t begin = 0;
    uint64_t end = 0;
    std::deque<SecretSnapshot> secrets;  // for the lines that carry a change, in order
    uint64_t dropped_after = 0;          // dropped after the last line of the batch
    bool empty() const { return begin == end && dropped_after == 0; }
  };

  // For the writer: waits until lines are due (a period after the first line of a quiet
  // spell, a backlog, a flush or the stop) and takes them. Empty only once stopped and drained.
  Batch take();
  // For the writer: the line at `position` of a batch taken (its begin, then where the previous
  // read left it), which moves past the line; a line that carries a set takes it from `secrets`.
  Line read(uint64_t& position, std::deque<SecretSnapshot>& secrets) const;
  // For the writer: everything before `position` is written, up to the line `sequence`.
  void release(uint64_t position, uint64_t sequence, size_t secret_bytes);

  // Waits until every line queued before the call is written (returns at once after stop()).
  void flush();
  // Ends take() once what is queued is taken.
  void stop();

  // For the writer, once: maps the whole ring now, so that no logging thread meets a page fault
  // on a part of it not used before.
  void prefault();

  size_t capacity() const { return capacity_; }
  // What the queued and not yet written lines hold: never above capacity().
  size_t heldBytes() const;

 private:
  bool due() const;
  size_t usedBytes() const;

  const size_t capacity_;
  const std::unique_ptr<char[]> ring_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable written_wake_;
  uint64_t head_ = 0;         // where the next line goes (grows for ever; the ring wraps)
  uint64_t taken_ = 0;        // where the writer's next batch begins
  uint64_t tail_ = 0;         // everything before it is written
  size_t lines_waiting_ = 0;  // queued and not yet taken
  std::deque<SecretSnapshot> secret_changes_;  // not yet taken
  size_t secret_bytes_ = 0;                    // what the snapshots not yet released hold
  uint64_t queued_ = 0;                        // sequence of the last line queued
  uint64_t written_ = 0;                       // sequence of the last line written
  uint64_t dropped_ = 0;                       // since the last line queued
  uint64_t secrets_generation_ = UINT64_MAX;
  int flushing_ = 0;
  bool stopping_ = false;
  // The writer sleeps until a line comes: nothing was queued when it last looked.
  bool idle_ = false;
};

}  // namespace platform
