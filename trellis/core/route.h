#pragma once

#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

#include "platform/base/main_thread.h"
#include "platform/ui/application.h"

namespace trellis {

// The thread a receiver of host requests runs on.
enum class RouteThread {
  kMain,    // touches windows: called off the main thread, the call is posted there
  kCaller,  // runs on whatever thread the host called from; the receiver hops itself if needed
};

// One receiver of host requests and the thread it runs on. Calling a route is the one place
// where a request hops to the main thread: a main-thread route called from a host thread posts
// the call (with copies of the arguments), and runs at once when already there.
template <typename... Args>
class Route {
 public:
  Route() = default;
  Route(RouteThread thread, std::function<void(Args...)> receiver)
      : thread_(thread), receiver_(std::move(receiver)) {}

  explicit operator bool() const { return static_cast<bool>(receiver_); }
  RouteThread thread() const { return thread_; }

  void operator()(Args... args) const {
    if (thread_ == RouteThread::kMain && !platform::isMainThread()) {
      ui::postUiTask(
          [receiver = receiver_, copies = std::make_tuple(std::decay_t<Args>(args)...)]() mutable {
            std::apply(receiver, copies);
          });
      return;
    }
    receiver_(std::forward<Args>(args)...);
  }

 private:
  RouteThread thread_ = RouteThread::kMain;
  std::function<void(Args...)> receiver_;
};

}  // namespace trellis
