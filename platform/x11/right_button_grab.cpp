#include "platform/x11/right_button_grab.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <future>
#include <mutex>
#include <thread>

#include "platform/base/log.h"
#include "platform/base/main_thread.h"
#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_error_trap.h"

namespace platform {
namespace {

constexpr unsigned int kEventMask = ButtonPressMask | ButtonReleaseMask | Button3MotionMask;
constexpr std::chrono::seconds kPostedPressLifetime(1);

// The modifier bit that Num Lock sets on this display; 0 when no key is bound to it.
unsigned int numLockMask(Display* display) {
  const KeyCode num_lock = XKeysymToKeycode(display, XK_Num_Lock);
  XModifierKeymap* map = XGetModifierMapping(display);
  unsigned int mask = 0;
  for (int modifier = 0; map && num_lock != 0 && modifier < 8 && mask == 0; ++modifier) {
    for (int k = 0; k < map->max_keypermod; ++k) {
      if (map->modifiermap[modifier * map->max_keypermod + k] == num_lock) {
        mask = 1u << modifier;
        break;
      }
    }
  }
  if (map) {
    XFreeModifiermap(map);
  }
  return mask;
}

}  // namespace

// The grab thread and what the main thread shares with it. Tasks queued on the main thread keep
// it alive until they have run.
class RightButtonGrab::Worker : public std::enable_shared_from_this<Worker> {
 public:
  Worker(Display* display, Handler handler, std::chrono::milliseconds press_limit)
      : display_(display),
        root_(DefaultRootWindow(display)),
        handler_(std::move(handler)),
        press_limit_(press_limit),
        wake_fd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    XSetWindowAttributes attributes{};
    resource_ = XCreateWindow(display_, root_, -1, -1, 1, 1, 0, 0, InputOnly, CopyFromParent, 0,
                              &attributes);
    XFlush(display_);
    const unsigned int num_lock = numLockMask(display_);
    modifier_variants_ = {0u, static_cast<unsigned int>(LockMask), num_lock, LockMask | num_lock};
    variant_count_ = num_lock == 0 ? 2 : 4;
  }

  ~Worker() {
    close(wake_fd_);
    XCloseDisplay(display_);
  }

  void start() {
    thread_ = std::thread([self = shared_from_this()] { self->run(); });
  }

  // Main thread.
  void stop() {
    alive_ = false;
    enqueue({Command::kStop, {}});
    thread_.join();
  }

  bool setArmed(bool armed) {
    std::promise<bool> reply;
    std::future<bool> answer = reply.get_future();
    enqueue({armed ? Command::kArm : Command::kDisarm, {}, &reply});
    return answer.get();
  }

  bool armed() const { return armed_; }

  void post(const Event& event) { enqueue({Command::kPost, event}); }

  unsigned long resource() const { return resource_; }

 private:
  struct Command {
    enum Kind { kArm, kDisarm, kPost, kReleasePointer, kStop } kind;
    Event event;
    std::promise<bool>* reply = nullptr;
  };
  // One grabbed press on its way to the main thread.
  struct PressRequest {
    enum State { kWaiting, kTaken, kAnswered, kAbandoned } state = kWaiting;
    Verdict verdict = Verdict::kPass;
  };

  void enqueue(Command command) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      commands_.push_back(std::move(command));
    }
    changed_.notify_all();
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = write(wake_fd_, &one, sizeof(one));
  }

  // Grab thread.
  void run() {
    std::array<pollfd, 2> fds{{{ConnectionNumber(display_), POLLIN, 0}, {wake_fd_, POLLIN, 0}}};
    while (runCommands()) {
      while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        onEvent(event);
        if (stopping_) {
          break;
        }
      }
      XFlush(display_);
      if (stopping_ || XEventsQueued(display_, QueuedAlready) > 0) {
        continue;
      }
      poll(fds.data(), fds.size(), -1);
      uint64_t count = 0;
      [[maybe_unused]] const ssize_t read_bytes = read(wake_fd_, &count, sizeof(count));
    }
    if (armed_) {
      ungrab();
    }
    XFlush(display_);
  }

  // Runs the queued commands; false once asked to stop.
  bool runCommands() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!commands_.empty()) {
      Command command = std::move(commands_.front());
      commands_.pop_front();
      lock.unlock();
      run(command);
      lock.lock();
    }
    return !stopping_;
  }

  void run(const Command& command) {
    switch (command.kind) {
      case Command::kArm:
      case Command::kDisarm: {
        const bool done = arm(command.kind == Command::kArm);
        command.reply->set_value(done);
        return;
      }
      case Command::kPost:
        postNow(command.event);
        return;
      case Command::kReleasePointer:
        if (holding_pointer_) {
          // The rest of the movement and the release go to the windows beneath.
          holding_pointer_ = false;
          XUngrabPointer(display_, CurrentTime);
          XSync(display_, False);
        }
        command.reply->set_value(true);
        return;
      case Command::kStop:
        stopping_ = true;
        return;
    }
  }

  bool arm(bool armed) {
    if (armed == armed_) {
      return true;
    }
    if (armed && !grab()) {
      logLine("[x11] another client holds the right button of the root window");
      return false;
    }
    if (!armed) {
      ungrab();
    }
    armed_ = armed;
    posted_presses_.clear();
    XFlush(display_);
    return true;
  }

  bool grab() {
    X11ErrorTrap trap(display_);
    // Synchronous for the pointer: after a press the server waits for the verdict, so a passed
    // press can be replayed to the window beneath as the original event.
    for (size_t i = 0; i < variant_count_; ++i) {
      XGrabButton(display_, Button3, modifier_variants_[i], root_, False, kEventMask, GrabModeSync,
                  GrabModeAsync, None, None);
    }
    if (trap.errorCode() == 0) {
      return true;
    }
    ungrab();
    return false;
  }

  void ungrab() {
    X11ErrorTrap trap(display_);
    for (size_t i = 0; i < variant_count_; ++i) {
      XUngrabButton(display_, Button3, modifier_variants_[i], root_);
    }
  }

  // A posted press comes back through the grab like the user's own; it is known by its place
  // and handed on at once, as the original would have been. Drags and releases are never
  // grabbed, so nothing has to be let go of around the fake input, and nothing waits for it.
  void postNow(const Event& event) {
    XTestFakeMotionEvent(display_, -1, event.x, event.y, CurrentTime);
    if (event.phase != Phase::kDrag) {
      if (event.phase == Phase::kPress && armed_) {
        posted_presses_.push_back(std::chrono::steady_clock::now());
      }
      XTestFakeButtonEvent(display_, Button3, event.phase == Phase::kPress, CurrentTime);
    }
    XFlush(display_);
  }

  // The next grabbed press is the oldest one posted and not yet back. The server may report it
  // where the pointer was before the posted move, so it is known by its order, not its place; a
  // posted press that never came back (the grab was let go meanwhile) is forgotten after a while.
  bool isPostedPress() {
    const auto now = std::chrono::steady_clock::now();
    while (!posted_presses_.empty() && now - posted_presses_.front() > kPostedPressLifetime) {
      posted_presses_.pop_front();
    }
    if (posted_presses_.empty()) {
      return false;
    }
    posted_presses_.pop_front();
    return true;
  }

  void onEvent(const XEvent& event) {
    switch (event.type) {
      case ButtonPress: {
        if (event.xbutton.button != Button3 || holding_pointer_) {
          return;  // another button pressed during a gesture stays with the gesture
        }
        const Verdict verdict =
            isPostedPress()
                ? Verdict::kPass
                : askMainThread({Phase::kPress, event.xbutton.x_root, event.xbutton.y_root});
        holding_pointer_ = verdict == Verdict::kSwallow;
        // Replay hands the press to the window beneath as if no grab existed.
        XAllowEvents(display_, holding_pointer_ ? AsyncPointer : ReplayPointer, event.xbutton.time);
        XFlush(display_);
        return;
      }
      case MotionNotify:
        if (holding_pointer_) {
          tellMainThread({Phase::kDrag, event.xmotion.x_root, event.xmotion.y_root});
        }
        return;
      case ButtonRelease:
        if (event.xbutton.button == Button3 && holding_pointer_) {
          // The server has already ended the grab with the release.
          holding_pointer_ = false;
          tellMainThread({Phase::kRelease, event.xbutton.x_root, event.xbutton.y_root});
        }
        return;
      default:
        return;
    }
  }

  // The handler's verdict on a press; a pass when the main thread has not taken the press up
  // within the limit. Commands keep running while it waits: the main thread may be waiting for
  // one of them.
  Verdict askMainThread(const Event& press) {
    auto request = std::make_shared<PressRequest>();
    postToMain([self = shared_from_this(), request, press] { self->answer(*request, press); });
    const auto deadline = std::chrono::steady_clock::now() + press_limit_;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      if (request->state == PressRequest::kAnswered) {
        return request->verdict;
      }
      if (stopping_ || (request->state == PressRequest::kWaiting &&
                        std::chrono::steady_clock::now() >= deadline)) {
        request->state = PressRequest::kAbandoned;
        logf("[x11] no answer on a right-button press within %lld ms; passed",
             static_cast<long long>(press_limit_.count()));
        return Verdict::kPass;
      }
      if (!commands_.empty()) {
        lock.unlock();
        runCommands();
        lock.lock();
        continue;
      }
      if (request->state == PressRequest::kTaken) {
        changed_.wait(lock);
      } else {
        changed_.wait_until(lock, deadline);
      }
    }
  }

  // Main thread.
  void answer(PressRequest& request, const Event& press) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (request.state != PressRequest::kWaiting) {
        return;  // passed already: the handler never hears of it
      }
      request.state = PressRequest::kTaken;
    }
    const Verdict verdict = alive_ ? handler_(press) : Verdict::kPass;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      request.verdict = verdict;
      request.state = PressRequest::kAnswered;
    }
    changed_.notify_all();
  }

  void tellMainThread(const Event& event) {
    postToMain([self = shared_from_this(), event] {
      if (self->alive_ && self->handler_(event) == Verdict::kPass && event.phase == Phase::kDrag) {
        // Waited for: what the pointer does after the verdict is the windows'.
        std::promise<bool> done;
        std::future<bool> released = done.get_future();
        self->enqueue({Command::kReleasePointer, {}, &done});
        released.wait();
      }
    });
  }

  Display* const display_;
  const unsigned long root_;
  const Handler handler_;
  const std::chrono::milliseconds press_limit_;
  const int wake_fd_;
  unsigned long resource_ = 0;
  std::array<unsigned int, 4> modifier_variants_{};
  size_t variant_count_ = 0;
  std::thread thread_;

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Command> commands_;
  bool stopping_ = false;  // grab thread

  std::atomic<bool> armed_{false};
  bool alive_ = true;             // main thread: false once the grab is being destroyed
  bool holding_pointer_ = false;  // grab thread: a kept press holds the pointer
  // Grab thread: when each press posted and not yet back through the grab was posted.
  std::deque<std::chrono::steady_clock::time_point> posted_presses_;
};

std::unique_ptr<RightButtonGrab> RightButtonGrab::create(Handler handler,
                                                         std::chrono::milliseconds press_limit) {
  initX11Threads();
  const char* name = std::getenv("DISPLAY");
  Display* display = name && *name ? XOpenDisplay(name) : nullptr;
  if (!display) {
    logf("[x11] cannot open X display %s for the right-button grab", name ? name : "");
    return nullptr;
  }
  int event_base = 0;
  int error_base = 0;
  int major = 0;
  int minor = 0;
  if (!XTestQueryExtension(display, &event_base, &error_base, &major, &minor)) {
    logLine("[x11] the X server has no XTest extension; right-button events cannot be replayed");
    XCloseDisplay(display);
    return nullptr;
  }
  auto worker = std::make_shared<Worker>(display, std::move(handler), press_limit);
  worker->start();
  return std::unique_ptr<RightButtonGrab>(new RightButtonGrab(std::move(worker)));
}

RightButtonGrab::RightButtonGrab(std::shared_ptr<Worker> worker) : worker_(std::move(worker)) {}

RightButtonGrab::~RightButtonGrab() {
  worker_->stop();
}

bool RightButtonGrab::setArmed(bool armed) {
  return worker_->setArmed(armed);
}

bool RightButtonGrab::armed() const {
  return worker_->armed();
}

void RightButtonGrab::post(const Event& event) {
  worker_->post(event);
}

unsigned long RightButtonGrab::connectionResource() const {
  return worker_->resource();
}

}  // namespace platform
