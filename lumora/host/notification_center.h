#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <string>

namespace lumora {

// The process-wide in-process notification centre of the viewer: observers by name, optionally
// filtered by sender, called synchronously by post(). Main thread only.
class NotificationCenter {
 public:
  using Observer = std::function<void(const nlohmann::json& user_info)>;

  static NotificationCenter& defaultCenter();

  // `sender` null observes every sender. Returns a token for removeObserver.
  int addObserver(const std::string& name, const void* sender, Observer observer);
  void removeObserver(int token);
  void post(const std::string& name, const void* sender, const nlohmann::json& user_info = {});

 private:
  struct Entry {
    std::string name;
    const void* sender;
    Observer observer;
  };
  std::map<int, Entry> observers_;
  int next_token_ = 1;
};

}  // namespace lumora
