#pragma once

#include <concepts>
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

// One receiver of host requests, on the thread its type names. Calling a route is the one place
// where a request hops to the main thread: a main-thread route called from another thread posts
// the call (with copies of the arguments), and runs at once when already there.
template <RouteThread kThread, typename... Args>
class Route {
 public:
  Route() = default;
  template <typename Receiver>
  requires(!std::same_as<std::decay_t<Receiver>, Route> && std::invocable<Receiver&, Args...>)
      Route(Receiver receiver)  // NOLINT: a table entry is written as its receiver
      : receiver_(std::move(receiver)) {}

  explicit operator bool() const { return static_cast<bool>(receiver_); }

  void operator()(Args... args) const {
    if (kThread == RouteThread::kMain && !platform::isMainThread()) {
      ui::postUiTask(
          [receiver = receiver_, copies = std::make_tuple(std::decay_t<Args>(args)...)]() mutable {
            std::apply(receiver, copies);
          });
      return;
    }
    receiver_(std::forward<Args>(args)...);
  }

 private:
  std::function<void(Args...)> receiver_;
};

template <typename... Args>
using MainThreadRoute = Route<RouteThread::kMain, Args...>;
template <typename... Args>
using CallerThreadRoute = Route<RouteThread::kCaller, Args...>;

}  // namespace trellis
