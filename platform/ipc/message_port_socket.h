#pragma once

#include <sys/types.h>
#include <sys/un.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ipc/message_port_path.h"

namespace platform {

// One packet of the message-port wire form: a fixed header (a tag, the message id, flags) and the
// data, carried whole by one SOCK_SEQPACKET record.
struct MessagePortPacket {
  int32_t message_id = 0;
  bool wants_reply = false;
  bool is_reply = false;
  std::string data;
};

inline constexpr size_t kMessagePortHeaderSize = 12;
inline constexpr size_t kMaxMessagePortPacketSize =
    kMessagePortHeaderSize + kMaxMessagePortDataSize;

std::string encodeMessagePortPacket(const MessagePortPacket& packet);
// No value for a record that is too short or does not carry the tag.
std::optional<MessagePortPacket> decodeMessagePortPacket(std::string_view record);

// The user id of the process at the other end of a connected Unix socket; none when unknown.
std::optional<uid_t> socketPeerUid(int fd);

// A sockaddr_un for `path` (which messagePortPath keeps short enough).
struct sockaddr_un messagePortAddress(const std::string& path);

}  // namespace platform
