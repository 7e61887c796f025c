#pragma once

#include <functional>
#include <memory>
#include <string>

namespace trellis {

class AvatarObserver;

// A registration with the avatar cache for as long as the subscription lives: every picture the
// cache finds (address, file path) reaches `receiver` on the main thread. Main thread.
class AvatarSubscription {
 public:
  using Receiver = std::function<void(const std::string& address, const std::string& path)>;

  explicit AvatarSubscription(Receiver receiver);
  ~AvatarSubscription();
  AvatarSubscription(const AvatarSubscription&) = delete;
  AvatarSubscription& operator=(const AvatarSubscription&) = delete;

 private:
  class Forwarder;

  // Kept alive by the cache's list while registered, so it must not call into a receiver that
  // is gone: the subscription silences it before it unregisters.
  std::shared_ptr<Forwarder> forwarder_;
};

}  // namespace trellis
