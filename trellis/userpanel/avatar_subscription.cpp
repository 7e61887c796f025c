/*
 * Registers a shared forwarder with the controller for the subscription's lifetime and passes
 * avatar updates on to the receiver. Once silenced, a forwarder that is still referenced elsewhere
 * ignores updates.
 */
#include "trellis/userpanel/avatar_subscription.h"

#include <utility>

#include "trellis/core/avatar_observer.h"
#include "trellis/core/controller.h"

namespace trellis {

class AvatarSubscription::Forwarder : public AvatarObserver {
 public:
  explicit Forwarder(Receiver receiver) : receiver_(std::move(receiver)) {}

  // Also releases whatever the receiver had captured, without waiting for the forwarder's own end.
  void silence() { receiver_ = nullptr; }

  // AvatarObserver:
  void OnAvatarUpdate(const std::string& address, const std::string& path) override {
    if (receiver_) {
      receiver_(address, path);
    }
  }

 private:
  Receiver receiver_;
};

AvatarSubscription::AvatarSubscription(Receiver receiver)
    : forwarder_(std::make_shared<Forwarder>(std::move(receiver))) {
  Controller::getInstance().addUserAvatar(forwarder_);
}

AvatarSubscription::~AvatarSubscription() {
  forwarder_->silence();
  Controller::getInstance().removeUserAvatar(forwarder_);
}

}  // namespace trellis
