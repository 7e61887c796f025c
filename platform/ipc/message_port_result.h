#pragma once

namespace platform {

// How a request on a remote message port ended.
enum class MessagePortResult {
  kSuccess,
  kSendTimeout,     // the listener did not take the message in time
  kReceiveTimeout,  // a reply was asked for and none came in time
  kIsInvalid,       // the port was no longer connected when the request began
  kTransportError,  // the message could not be sent (too large, or a socket failure)
  kBecameInvalid,   // the listener went away while the request was under way
};

// The name of the message-port result this one stands for ("Success",
// "kCFMessagePortSendTimeout", ...), as log lines give it.
const char* messagePortResultName(MessagePortResult result);

}  // namespace platform
