#pragma once

#include <string>

namespace trellis {

// Receives pictures of users as the avatar cache finds them, on the main thread.
class AvatarObserver {
 public:
  virtual ~AvatarObserver() = default;
  virtual void OnAvatarUpdate(const std::string& address, const std::string& path) = 0;
};

}  // namespace trellis
