#pragma once

#include <cstdint>
#include <string>

namespace trellis {

// What a chat-message popup needs to open its conversation: the group and the conversation key.
class YunMsgExtraData {
 public:
  int64_t gid_() const { return gid_value_; }
  void set_gid_(int64_t gid) { gid_value_ = gid; }
  const std::string& id_() const { return id_value_; }
  void set_id_(std::string id) { id_value_ = std::move(id); }

 private:
  int64_t gid_value_ = 0;
  std::string id_value_;
};

}  // namespace trellis
