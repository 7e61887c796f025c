/*
 * Holds a second connection to the X server and a thread that sleeps in poll until the server
 * reports drawing or a byte arrives on the wake pipe. Each batch of damage leads to one pixel
 * read, and the first match with the armed colour stores the time and runs the callback. The
 * caller's thread and the watcher share the connection and the awaited pixel under one mutex. A
 * caller arms with expect(), waits for the callback, then takes the time from seenAt().
 */
#include "paint_watcher.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Compares red, green and blue separately and ignores the top byte. With tolerance 8, channels
// 0x6e and 0x75 match (7 apart), while 0x6e and 0x77 do not (9 apart).
bool near(unsigned a, unsigned b, int tolerance) {
  for (int shift : {16, 8, 0}) {
    const int d = static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff);
    if (std::abs(d) > tolerance) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::unique_ptr<PaintWatcher> PaintWatcher::open() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "paint watcher: no display\n");
    return nullptr;
  }
  int event_base = 0, error_base = 0;
  if (!XDamageQueryExtension(display, &event_base, &error_base)) {
    std::fprintf(stderr, "paint watcher: the X server has no DAMAGE extension\n");
    XCloseDisplay(display);
    return nullptr;
  }
  // Every change reported once until subtracted: one event per burst of drawing, not per
  // rectangle.
  const Damage damage = XDamageCreate(display, DefaultRootWindow(display), XDamageReportNonEmpty);
  XFlush(display);
  // Extension event numbers are assigned by the server, so the type to look for is the base it
  // returned plus the notify offset.
  return std::unique_ptr<PaintWatcher>(
      new PaintWatcher(display, damage, event_base + XDamageNotify));
}

PaintWatcher::PaintWatcher(Display* display, unsigned long damage, int damage_event)
    : display_(display), damage_(damage), damage_event_(damage_event) {
  if (pipe(wake_) != 0) {
    wake_[0] = wake_[1] = -1;
  }
  // Started last, because run() uses the pipe at once. If the pipe failed, poll skips the negative
  // descriptor and its timeout alone ends the sleep.
  thread_ = std::thread([this] { run(); });
}

PaintWatcher::~PaintWatcher() {
  stopping_ = true;
  if (wake_[1] >= 0) {
    (void)!write(wake_[1], "x", 1);
  }
  // The thread uses the connection and the pipe until it ends, so both are released only after the
  // join.
  thread_.join();
  XDamageDestroy(display_, damage_);
  XCloseDisplay(display_);
  for (int fd : wake_) {
    if (fd >= 0) {
      close(fd);
    }
  }
}

bool PaintWatcher::expect(int x,
                          int y,
                          unsigned rgb,
                          int tolerance,
                          void (*seen)(void*),
                          void* data) {
  {
    std::lock_guard lock(mutex_);
    if (near(readPixel(x, y), rgb, tolerance)) {
      return false;
    }
    x_ = x;
    y_ = y;
    rgb_ = rgb;
    tolerance_ = tolerance;
    on_seen_ = seen;
    on_seen_data_ = data;
    seen_ = false;
    armed_ = true;
  }
  // Reading the pixel may have queued damage events the watcher's poll will not see.
  (void)!write(wake_[1], "x", 1);
  return true;
}

PaintWatcher::Clock::time_point PaintWatcher::seenAt() const {
  return seen_at_;
}

bool PaintWatcher::shows(int x, int y, unsigned rgb, int tolerance) {
  std::lock_guard lock(mutex_);
  return near(readPixel(x, y), rgb, tolerance);
}

unsigned PaintWatcher::readPixel(int x, int y) {
  XImage* image = XGetImage(display_, DefaultRootWindow(display_), x, y, 1, 1, AllPlanes, ZPixmap);
  if (!image) {
    // A failed read counts as black.
    return 0;
  }
  const unsigned long pixel = XGetPixel(image, 0, 0);
  const auto channel = [&](unsigned long mask) {
    int shift = 0;
    while (mask && !(mask & 1)) {
      mask >>= 1;
      ++shift;
    }
    // Scales a channel of any width to 0..255: with mask 0xf800 the shift is 11 and the mask
    // becomes 31, so 31 gives 255 and 16 gives 131.
    return mask ? static_cast<unsigned>(((pixel >> shift) & mask) * 255 / mask) : 0u;
  };
  const unsigned rgb =
      channel(image->red_mask) << 16 | channel(image->green_mask) << 8 | channel(image->blue_mask);
  XDestroyImage(image);
  return rgb;
}

void PaintWatcher::check() {
  if (!armed_ || !near(readPixel(x_, y_), rgb_, tolerance_)) {
    return;
  }
  seen_at_ = Clock::now();
  // Disarmed on the first match, so one expect() gives at most one callback. The time is written
  // before seen_, so whoever reads seen_ as true finds it set. The callback runs with mutex_ held
  // and must not call expect() or shows(), which lock it too.
  armed_ = false;
  seen_ = true;
  if (on_seen_) {
    on_seen_(on_seen_data_);
  }
}

void PaintWatcher::run() {
  const int x_fd = ConnectionNumber(display_);
  while (!stopping_) {
    {
      std::lock_guard lock(mutex_);
      // Waiting for a reply queues whatever events came meanwhile, where poll cannot see them:
      // the queue is emptied before the watcher sleeps.
      while (XPending(display_) > 0) {
        bool damaged = false;
        while (XPending(display_) > 0) {
          XEvent event;
          XNextEvent(display_, &event);
          damaged = damaged || event.type == damage_event_;
        }
        if (damaged) {
          // Re-armed before reading, so that drawing after the read reports again.
          XDamageSubtract(display_, damage_, None, None);
          check();
        }
      }
    }
    pollfd fds[2] = {{x_fd, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    if (poll(fds, 2, 1000) > 0 && (fds[1].revents & POLLIN)) {
      char drained[16];
      (void)!read(wake_[0], drained, sizeof(drained));
    }
  }
}
