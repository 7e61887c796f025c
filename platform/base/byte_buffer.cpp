#include "platform/base/byte_buffer.h"

#include <chrono>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace platform {
namespace {

constexpr size_t kMinimumCapacity = 64 * 1024;
// Reservations from this size on are faulted in ahead of the writer.
constexpr size_t kPrefaultThreshold = 32 * 1024 * 1024;
// Beyond this a buffer grows by this much at a time, and each step is prefaulted.
constexpr size_t kGrowthStep = kPrefaultThreshold;
// The helper checks for a stop between steps of this size.
constexpr size_t kPrefaultStep = 16 * 1024 * 1024;

size_t roundUp(size_t value, size_t unit) {
  return (value + unit - 1) / unit * unit;
}

}  // namespace

ByteBuffer::ByteBuffer(std::string_view bytes) {
  append(bytes);
}

ByteBuffer::~ByteBuffer() {
  release();
}

ByteBuffer::ByteBuffer(ByteBuffer&& other) noexcept {
  *this = std::move(other);
}

ByteBuffer& ByteBuffer::operator=(ByteBuffer&& other) noexcept {
  if (this != &other) {
    release();
    other.stopPrefault();
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    capacity_ = std::exchange(other.capacity_, 0);
  }
  return *this;
}

bool ByteBuffer::reserve(size_t capacity) {
  if (capacity <= capacity_) {
    return true;
  }
  stopPrefault();  // the mapping may move
  const size_t length =
      roundUp(std::max(capacity, kMinimumCapacity), static_cast<size_t>(sysconf(_SC_PAGESIZE)));
  void* memory =
      data_ ? mremap(data_, capacity_, length, MREMAP_MAYMOVE)
            : mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) {
    return false;
  }
  data_ = static_cast<char*>(memory);
  const size_t previous = capacity_;
  capacity_ = length;
  if (length - previous >= kPrefaultThreshold) {
    startPrefault(previous, length);
  }
  return true;
}

bool ByteBuffer::append(std::string_view bytes) {
  if (bytes.empty()) {
    return true;
  }
  const size_t needed = size_ + bytes.size();
  if (needed < size_) {
    return false;  // the length overflowed
  }
  // Doubling keeps small appends amortised; a large buffer grows one step ahead of what has
  // arrived, so that memory is committed only as bytes come. The exact size is tried when the
  // step cannot be had.
  const size_t grown = capacity_ < kGrowthStep ? capacity_ * 2 : capacity_ + kGrowthStep;
  if (needed > capacity_ && !reserve(std::max(needed, grown)) && !reserve(needed)) {
    return false;
  }
  std::memcpy(data_ + size_, bytes.data(), bytes.size());
  size_ += bytes.size();
  return true;
}

void ByteBuffer::release() {
  stopPrefault();
  if (data_) {
    munmap(data_, capacity_);
  }
  data_ = nullptr;
  size_ = 0;
  capacity_ = 0;
}

namespace {

// Prefault threads of buffers that outlive the process's end (held by objects that are never
// destroyed) stop when the library is unloaded or the process exits, and are waited for, so
// that none runs on while the process tears down.
std::atomic<bool> process_ending{false};
std::atomic<int> running_prefaults{0};

struct PrefaultsStopAtExit {
  ~PrefaultsStopAtExit() {
    process_ending.store(true);
    while (running_prefaults.load() > 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
} prefaults_stop_at_exit;

}  // namespace

void ByteBuffer::startPrefault(size_t from, size_t to) {
  if (process_ending.load()) {
    return;
  }
  prefault_stop_.store(false);
  running_prefaults.fetch_add(1);
  prefault_thread_ = std::thread([this, base = data_, from, to] {
    for (size_t at = from; at < to && !prefault_stop_.load() && !process_ending.load();
         at += kPrefaultStep) {
      // Changes no byte: pages the writer has filled stay as they are. Kernels without the advice
      // refuse it, and the writer takes the faults itself.
      if (madvise(base + at, std::min(kPrefaultStep, to - at), MADV_POPULATE_WRITE) != 0) {
        break;
      }
    }
    running_prefaults.fetch_sub(1);
  });
}

void ByteBuffer::stopPrefault() {
  if (prefault_thread_.joinable()) {
    prefault_stop_.store(true);
    prefault_thread_.join();
  }
}

}  // namespace platform
