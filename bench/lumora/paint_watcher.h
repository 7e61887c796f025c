#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>

typedef struct _XDisplay Display;

// Watches the X screen from a connection of its own, as another client would see it: after every
// change the server reports (DAMAGE on the root window, which covers every window on it), it
// reads one pixel back from the server and notes the first moment that pixel shows an awaited
// colour. What it sees is what is on screen, not what a toolkit believes it has drawn.
class PaintWatcher {
 public:
  using Clock = std::chrono::steady_clock;

  // Null (with a line on stderr) without a display or without the DAMAGE extension.
  static std::unique_ptr<PaintWatcher> open();
  ~PaintWatcher();
  PaintWatcher(const PaintWatcher&) = delete;
  PaintWatcher& operator=(const PaintWatcher&) = delete;

  // From now on, waits for the pixel at (x, y) of the root window to come within `tolerance`
  // of `rgb` on each channel, and calls `seen` on the watcher's thread when it does. False when
  // the pixel shows that colour already: the moment could not be told.
  bool expect(int x, int y, unsigned rgb, int tolerance, void (*seen)(void*), void* data);
  // The moment the awaited colour was read back; empty before.
  bool hasSeen() const { return seen_.load(); }
  Clock::time_point seenAt() const;
  // Whether the pixel at (x, y) shows `rgb` now, within `tolerance`.
  bool shows(int x, int y, unsigned rgb, int tolerance);

 private:
  PaintWatcher(Display* display, unsigned long damage, int damage_event);
  void run();
  unsigned readPixel(int x, int y);  // under mutex_
  void check();                      // under mutex_

  Display* display_;
  unsigned long damage_;
  int damage_event_;
  int wake_[2] = {-1, -1};
  std::mutex mutex_;  // the connection and the awaited pixel
  bool armed_ = false;
  int x_ = 0, y_ = 0;
  unsigned rgb_ = 0;
  int tolerance_ = 0;
  void (*on_seen_)(void*) = nullptr;
  void* on_seen_data_ = nullptr;
  std::atomic<bool> seen_{false};
  Clock::time_point seen_at_;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};
