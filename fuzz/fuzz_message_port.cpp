// A record as another process sends it to a library port: through a real LocalMessagePort on a
// SOCK_SEQPACKET connection, then what the helper bridges read from its data. A record that
// decodes as a request reaches the callout once with its id and data, and a reply it asks for
// comes back; any other record reaches nothing; either way the connection goes on (the record
// after it still arrives).
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/base/json_reader.h"
#include "platform/base/main_thread.h"
#include "platform/ipc/local_message_port.h"
#include "platform/ipc/message_port_path.h"
#include "platform/ipc/message_port_socket.h"
#include "platform/ipc/test_support/scoped_runtime_folder.h"
#include "trellis/base/helper_message.h"

namespace {

constexpr char kPortName[] = "Fuzz.Chanel";
constexpr int32_t kSentinelId = 0x7fff0001;
constexpr int kWaitMs = 2000;

struct Received {
  int32_t id;
  std::string data;
};

// The listening port and one connected client, made once for the whole run.
struct Fixture {
  Fixture() {
    platform::markMainThread();
    fuzz::check(folder.created());
    port = platform::LocalMessagePort::create(
        kPortName, [this](int32_t id, const std::string& data) -> std::optional<std::string> {
          received.push_back({id, data});
          // What the bridges make of the data: the function they act on is the text the
          // object holds under "function", and the log line shows readable JSON whole.
          const trellis::HelperMessage message = trellis::readHelperMessage(data);
          const auto parsed = platform::parseJson(data);
          fuzz::check(message.shown == (parsed ? platform::dumpJson(*parsed) : "(null)"));
          if (!message.function.empty()) {
            fuzz::check(parsed->is_object() && (*parsed)["function"] == message.function);
          }
          return "reply:" + data;
        });
    fuzz::check(port != nullptr);
    client = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    const sockaddr_un address = platform::messagePortAddress(*platform::messagePortPath(kPortName));
    fuzz::check(connect(client, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0);
  }

  void sendRecord(std::string_view record) const {
    fuzz::check(send(client, record.data(), record.size(), MSG_NOSIGNAL) ==
                static_cast<ssize_t>(record.size()));
  }

  std::optional<platform::MessagePortPacket> receiveReply() const {
    std::vector<char> buffer(platform::kMaxMessagePortPacketSize + 1);
    const ssize_t length = recv(client, buffer.data(), buffer.size(), MSG_DONTWAIT);
    if (length < 0) {
      return std::nullopt;
    }
    return platform::decodeMessagePortPacket(
        std::string_view(buffer.data(), static_cast<size_t>(length)));
  }

  platform::testing::ScopedRuntimeFolder folder;
  std::unique_ptr<platform::LocalMessagePort> port;
  std::vector<Received> received;
  int client = -1;
};

// Encoding keeps the header's two known flags and nothing else; decoding what was encoded
// gives the packet back.
void checkWireForm(std::string_view record) {
  const auto packet = platform::decodeMessagePortPacket(record);
  if (!packet) {
    return;
  }
  const std::string encoded = platform::encodeMessagePortPacket(*packet);
  fuzz::check(encoded.size() == record.size());
  fuzz::check(encoded.compare(0, 8, record.substr(0, 8)) == 0);
  fuzz::check(encoded.compare(12, std::string::npos, record.substr(12)) == 0);
  uint32_t flags = 0;
  std::memcpy(&flags, record.data() + 8, sizeof(flags));
  uint32_t kept = 0;
  std::memcpy(&kept, encoded.data() + 8, sizeof(kept));
  fuzz::check(kept == (flags & 3u));
  const auto again = platform::decodeMessagePortPacket(encoded);
  fuzz::check(again && again->message_id == packet->message_id &&
              again->wants_reply == packet->wants_reply && again->is_reply == packet->is_reply &&
              again->data == packet->data);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Fixture fixture;
  const std::string_view record(reinterpret_cast<const char*>(data), size);
  checkWireForm(record);
  if (size == 0 || size > platform::kMaxMessagePortPacketSize) {
    return 0;  // an empty record reads as the end of the connection; the sender refuses longer
  }
  fixture.received.clear();
  fixture.sendRecord(record);
  // The record after it, told apart from any the bytes make by a number of its own.
  static uint64_t sentinels = 0;
  const std::string sentinel = "sentinel " + std::to_string(++sentinels);
  fixture.sendRecord(
      platform::encodeMessagePortPacket({.message_id = kSentinelId, .data = sentinel}));
  fuzz::check(platform::runMainLoopUntil(
      [&] { return !fixture.received.empty() && fixture.received.back().data == sentinel; },
      kWaitMs));

  const auto packet = platform::decodeMessagePortPacket(record);
  const bool request = packet && !packet->is_reply;
  fuzz::check(fixture.received.size() == (request ? 2u : 1u));
  if (request) {
    fuzz::check(fixture.received[0].id == packet->message_id &&
                fixture.received[0].data == packet->data);
    if (packet->wants_reply) {
      const auto reply = fixture.receiveReply();
      fuzz::check(reply && reply->is_reply && reply->message_id == packet->message_id &&
                  reply->data == "reply:" + packet->data);
    }
  }
  fuzz::check(!fixture.receiveReply());  // the sentinel asked for none
  return 0;
}
