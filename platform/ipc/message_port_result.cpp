/*
 * Gives each outcome of a port request a fixed string for logs, so callers need neither free nor
 * copy it.
 */
#include "platform/ipc/message_port_result.h"

namespace platform {

const char* messagePortResultName(MessagePortResult result) {
  switch (result) {
    case MessagePortResult::kSuccess:
      return "Success";
    case MessagePortResult::kSendTimeout:
      return "kCFMessagePortSendTimeout";
    case MessagePortResult::kReceiveTimeout:
      return "kCFMessagePortReceiveTimeout";
    case MessagePortResult::kIsInvalid:
      return "kCFMessagePortIsInvalid";
    case MessagePortResult::kTransportError:
      return "kCFMessagePortTransportError";
    case MessagePortResult::kBecameInvalid:
      return "kCFMessagePortBecameInvalidError";
  }
  // Only a value outside the enumerators, such as one from a cast, gets here.
  return "";
}

}  // namespace platform
