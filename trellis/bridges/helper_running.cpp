/*
 * Tells whether a helper runs by asking the session bus for an owner of its exact identifier, and
 * logs the query before the answer is known.
 */
#include "trellis/bridges/helper_running.h"

#include "platform/base/log.h"
#include "platform/ipc/session_bus_names.h"

namespace trellis {

bool isHelperRunning(const char* owner, const std::string& identifier) {
  platform::logf("[%s]IsAppRunningWithIdentifier identifier = %s", owner, identifier.c_str());
  if (!platform::SessionBusNames::hasOwner(identifier)) {
    return false;
  }
  platform::logf("%s::IsAppRunningWithIdentifier: %s is running, don't run it again", owner,
                 identifier.c_str());
  return true;
}

}  // namespace trellis
