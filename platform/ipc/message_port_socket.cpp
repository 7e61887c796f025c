/*
 * Packs messages into flat records and unpacks them, and supplies the socket address and peer
 * identity needed around a connection. A record is three 32-bit words, the tag, message id and
 * flags at offsets 0, 4 and 8, then the data. No length is stored: the end of the record ends the
 * data.
 */
#include "platform/ipc/message_port_socket.h"

#include <sys/socket.h>
#include <sys/un.h>

#include <cstring>

namespace platform {
namespace {

constexpr uint32_t kTag = 0x54505254;  // "TPRT"
constexpr uint32_t kWantsReply = 1;
constexpr uint32_t kIsReply = 2;

// Copies the word in the machine's own byte order; both ends of a Unix socket share one host.
void putWord(std::string& out, uint32_t value) {
  out.append(reinterpret_cast<const char*>(&value), sizeof(value));
}

uint32_t wordAt(std::string_view record, size_t offset) {
  uint32_t value = 0;
  std::memcpy(&value, record.data() + offset, sizeof(value));
  return value;
}

}  // namespace

std::string encodeMessagePortPacket(const MessagePortPacket& packet) {
  std::string out;
  out.reserve(kMessagePortHeaderSize + packet.data.size());
  putWord(out, kTag);
  putWord(out, static_cast<uint32_t>(packet.message_id));
  putWord(out, (packet.wants_reply ? kWantsReply : 0) | (packet.is_reply ? kIsReply : 0));
  out += packet.data;
  return out;
}

std::optional<MessagePortPacket> decodeMessagePortPacket(std::string_view record) {
  // The size test must come first, since wordAt checks no bounds. Exactly 12 bytes is valid and
  // gives empty data.
  if (record.size() < kMessagePortHeaderSize || wordAt(record, 0) != kTag) {
    return std::nullopt;
  }
  MessagePortPacket packet;
  packet.message_id = static_cast<int32_t>(wordAt(record, 4));
  const uint32_t flags = wordAt(record, 8);
  packet.wants_reply = (flags & kWantsReply) != 0;
  packet.is_reply = (flags & kIsReply) != 0;
  packet.data.assign(record.substr(kMessagePortHeaderSize));
  return packet;
}

std::optional<uid_t> socketPeerUid(int fd) {
  struct ucred credentials {};
  socklen_t size = sizeof(credentials);
  if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0) {
    return std::nullopt;
  }
  return credentials.uid;
}

struct sockaddr_un messagePortAddress(const std::string& path) {
  struct sockaddr_un address {};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
  return address;
}

}  // namespace platform
