#include "platform/base/log_queue.h"

#include <chrono>
#include <cstring>
#include <utility>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace platform {
namespace {

// While lines come, the writer looks every few milliseconds by itself; waking it for each line
// would make the logging thread pay for a context switch. Only the first line after a quiet
// spell wakes it (an idle process does not wake at all), or a backlog that should not wait.
constexpr auto kWritePeriod = std::chrono::milliseconds(5);
constexpr size_t kWakeBacklog = 512;
// A flush waits no longer than this: in a forked child no writer runs.
constexpr auto kLongestFlush = std::chrono::seconds(5);

// What precedes each line in the ring.
struct Header {
  uint64_t sequence;
  uint64_t dropped_before;
  uint32_t size;
  LogStage stage;
  uint8_t flags;
};
static_assert(sizeof(Header) % 8 == 0, "lines stay 8-byte aligned");
constexpr uint8_t kWrap = 1;     // the rest of the ring is unused: the next line is at its start
constexpr uint8_t kSecrets = 2;  // the line carries a new secret set

constexpr size_t recordBytes(size_t size) {
  return (sizeof(Header) + size + 7) & ~size_t{7};
}

// Lines far along the ring go in with streaming stores: the ring is larger than a core's cache,
// so ordinary stores would first read each of its lines in, and push out the logging thread's
// own working set, for bytes only the log thread reads, later. `to` is 8-byte aligned; the
// last word is completed with zeros, inside the record's padding.
void streamInto(char* to, const void* from, size_t size) {
#if defined(__x86_64__)
  const auto* bytes = static_cast<const char*>(from);
  auto* words = reinterpret_cast<long long*>(to);
  size_t at = 0;
  for (; at + 8 <= size; at += 8) {
    long long word;
    std::memcpy(&word, bytes + at, sizeof word);
    _mm_stream_si64(words++, word);
  }
  if (at < size) {
    long long word = 0;
    std::memcpy(&word, bytes + at, size - at);
    _mm_stream_si64(words, word);
  }
#else
  std::memcpy(to, from, size);
#endif
}

// The first bytes of the ring, where lines go whenever the queue has emptied (see push): the
// writer has just read them, so they are in the caches and ordinary stores are the cheaper ones.
constexpr size_t kCachedRingBytes = 64 * 1024;

void copyInto(char* ring, size_t offset, const void* from, size_t size) {
  if (offset + size <= kCachedRingBytes) {
    std::memcpy(ring + offset, from, size);
  } else {
    streamInto(ring + offset, from, size);
  }
}

// Makes the streamed lines visible to the thread that takes the lock next.
void publishStreamed() {
#if defined(__x86_64__)
  _mm_sfence();
#endif
}

}  // namespace

LogQueue::LogQueue(size_t capacity)
    : capacity_(capacity & ~size_t{7}), ring_(new char[capacity & ~size_t{7}]) {}

void LogQueue::prefault() {
  std::lock_guard lock(mutex_);
  // Only the part no line holds: the rest is mapped already.
  const size_t used_begin = static_cast<size_t>(tail_ % capacity_);
  const size_t used = static_cast<size_t>(head_ - tail_);
  for (size_t at = 0; at < capacity_; at += 4096) {
    const size_t from_used = (at + capacity_ - used_begin) % capacity_;
    if (from_used >= used) {
      ring_[at] = 0;
    }
  }
}

size_t LogQueue::usedBytes() const {
  return static_cast<size_t>(head_ - tail_) + secret_bytes_;
}

LogQueue::Push LogQueue::push(LogStage stage, std::string_view data) {
  bool wake = false;
  {
    std::lock_guard lock(mutex_);
    if (stopping_) {
      return Push::kStopped;
    }
    // The set of this moment goes with the line when it changed since the previous one.
    SecretSnapshot secrets;
    size_t secret_bytes = 0;
    if (stage != LogStage::kFinal && secretsGeneration() != secrets_generation_) {
      secrets = currentSecrets();
      secret_bytes = secrets->bytes;
      if (secret_bytes > capacity_ / 2) {
        return Push::kMaskHere;
      }
    }
    if (head_ == tail_ && head_ % capacity_ != 0) {
      // Nothing is held: the line goes to the ring's start, whose bytes the writer has just read,
      // rather than further along, where they would come from memory.
      head_ = taken_ = tail_ = (head_ / capacity_ + 1) * capacity_;
    }
    const size_t need = recordBytes(data.size());
    size_t offset = static_cast<size_t>(head_ % capacity_);
    const size_t to_end = capacity_ - offset;
    const size_t padding = need > to_end ? to_end : 0;
    if (data.size() > UINT32_MAX || usedBytes() + padding + need + secret_bytes > capacity_) {
      ++dropped_;
      return Push::kDropped;
    }
    if (padding > 0) {
      if (padding >= sizeof(Header)) {
        const Header wrap{0, 0, 0, stage, kWrap};
        streamInto(ring_.get() + offset, &wrap, sizeof wrap);
      }
      head_ += padding;
      offset = 0;
    }
    const bool was_due = due();
    Header header{++queued_, std::exchange(dropped_, 0), static_cast<uint32_t>(data.size()), stage,
                  0};
    if (secrets) {
      header.flags |= kSecrets;
      secrets_generation_ = secrets->generation;
      secret_bytes_ += secret_bytes;
      secret_changes_.push_back(std::move(secrets));
    }
    copyInto(ring_.get(), offset, &header, sizeof header);
    copyInto(ring_.get(), offset + sizeof header, data.data(), data.size());
    publishStreamed();
    head_ += need;
    ++lines_waiting_;
    wake = idle_ || (!was_due && due());
    idle_ = false;
  }
  if (wake) {
    wake_.notify_one();
  }
  return Push::kQueued;
}

bool LogQueue::due() const {
  return stopping_ || flushing_ > 0 || lines_waiting_ >= kWakeBacklog ||
         usedBytes() >= capacity_ / 4;
}

LogQueue::Batch LogQueue::take() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait_for(lock, kWritePeriod, [this] { return due(); });
    if (taken_ != head_ || dropped_ > 0) {
      Batch batch{taken_, head_, std::exchange(secret_changes_, {}), std::exchange(dropped_, 0)};
      taken_ = head_;
      lines_waiting_ = 0;
      return batch;
    }
    if (stopping_) {
      return {};
    }
    idle_ = true;
    wake_.wait(lock, [this] { return stopping_ || taken_ != head_; });
  }
}

LogQueue::Line LogQueue::read(uint64_t& position, std::deque<SecretSnapshot>& secrets) const {
  size_t offset = static_cast<size_t>(position % capacity_);
  Header header;
  if (capacity_ - offset >= sizeof header) {
    std::memcpy(&header, ring_.get() + offset, sizeof header);
  }
  if (capacity_ - offset < sizeof header || (header.flags & kWrap)) {
    position += capacity_ - offset;
    offset = 0;
    std::memcpy(&header, ring_.get(), sizeof header);
  }
  Line line{header.stage, std::string_view(ring_.get() + offset + sizeof header, header.size),
            header.dropped_before, nullptr, header.sequence};
  if ((header.flags & kSecrets) && !secrets.empty()) {
    line.secrets = std::move(secrets.front());
    secrets.pop_front();
  }
  position += recordBytes(header.size);
  return line;
}

void LogQueue::release(uint64_t position, uint64_t sequence, size_t secret_bytes) {
  std::lock_guard lock(mutex_);
  tail_ = position;
  secret_bytes_ -= secret_bytes;
  if (sequence > written_) {
    written_ = sequence;
  }
  if (flushing_ > 0) {
    written_wake_.notify_all();
  }
}

void LogQueue::flush() {
  std::unique_lock lock(mutex_);
  const uint64_t target = queued_;
  if (written_ >= target) {
    return;
  }
  ++flushing_;
  wake_.notify_one();
  written_wake_.wait_for(lock, kLongestFlush, [&] { return written_ >= target; });
  --flushing_;
}

void LogQueue::stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
}

size_t LogQueue::heldBytes() const {
  std::lock_guard lock(mutex_);
  return usedBytes();
}

}  // namespace platform
