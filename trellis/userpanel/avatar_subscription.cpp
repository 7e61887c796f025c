#include "trellis/userpanel/avatar_subscription.h"

#include <algorithm>
#include <utility>

#include "trellis/core/controller.h"

namespace trellis {

class AvatarSubscription::Forwarder : public AvatarObserver {
 public:
  explicit Forwarder(Receiver receiver) : receiver_(std::move(receiver)) {}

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
  Controller::getInstance().avatar_observer_list_().push_back(forwarder_);
}

AvatarSubscription::~AvatarSubscription() {
  forwarder_->silence();
  std::erase(Controller::getInstance().avatar_observer_list_(), forwarder_);
}

}  // namespace trellis
