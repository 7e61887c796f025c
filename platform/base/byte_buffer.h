#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>
#include <thread>

namespace platform {

// A growable byte buffer for large bodies kept in memory. Its memory comes straight from the
// kernel and grows by remapping instead of copying, so a gigabyte costs one gigabyte. A large
// reservation is faulted in by a short-lived helper thread ahead of the writer, so that the
// thread which appends (the UI thread, for a download) does not stall on page faults.
// Movable, not copyable.
class ByteBuffer {
 public:
  ByteBuffer() = default;
  explicit ByteBuffer(std::string_view bytes);
  ~ByteBuffer();
  ByteBuffer(ByteBuffer&& other) noexcept;
  ByteBuffer& operator=(ByteBuffer&& other) noexcept;
  ByteBuffer(const ByteBuffer&) = delete;
  ByteBuffer& operator=(const ByteBuffer&) = delete;

  // False when the memory cannot be had; the buffer is then unchanged.
  bool reserve(size_t capacity);
  bool append(std::string_view bytes);
  // Empties the buffer and gives its memory back.
  void release();

  const char* data() const { return data_; }
  size_t size() const { return size_; }
  size_t capacity() const { return capacity_; }
  bool empty() const { return size_ == 0; }
  std::string_view view() const { return {data_, size_}; }

 private:
  void startPrefault(size_t from, size_t to);
  void stopPrefault();

  char* data_ = nullptr;
  size_t size_ = 0;
  size_t capacity_ = 0;
  std::thread prefault_thread_;
  std::atomic<bool> prefault_stop_{false};
};

}  // namespace platform
