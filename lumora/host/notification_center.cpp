/*
 * Keeps observers in a map by token and calls the matching ones directly from post(), which
 * returns after the last has run.
 */
#include "lumora/host/notification_center.h"

#include <vector>

namespace lumora {

NotificationCenter& NotificationCenter::defaultCenter() {
  static NotificationCenter* center = new NotificationCenter();
  return *center;
}

int NotificationCenter::addObserver(const std::string& name,
                                    const void* sender,
                                    Observer observer) {
  // Tokens only count up, so a removed one does not come to name a later observer.
  const int token = next_token_++;
  observers_.emplace(token, Entry{name, sender, std::move(observer)});
  return token;
}

void NotificationCenter::removeObserver(int token) {
  observers_.erase(token);
}

void NotificationCenter::post(const std::string& name,
                              const void* sender,
                              const nlohmann::json& user_info) {
  // An observer may remove itself or others while the notification is delivered.
  std::vector<int> tokens;
  // Map order is registration order, and observers added during delivery miss this notification.
  for (const auto& [token, entry] : observers_) {
    if (entry.name == name && (!entry.sender || entry.sender == sender)) {
      tokens.push_back(token);
    }
  }
  for (int token : tokens) {
    if (auto found = observers_.find(token); found != observers_.end()) {
      // The copy keeps the function alive if it removes its own entry while running.
      Observer observer = found->second.observer;
      observer(user_info);
    }
  }
}

}  // namespace lumora
