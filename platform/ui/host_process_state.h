#pragma once

#include <map>
#include <string>

namespace ui {

// The host process's locale and environment, taken when made and put back as they were when
// dropped: Qt's start-up sets the locale from the environment and consumes variables meant for
// the host (DESKTOP_STARTUP_ID), and a guest library must leave both alone.
class HostProcessState {
 public:
  HostProcessState();
  ~HostProcessState();
  HostProcessState(const HostProcessState&) = delete;
  HostProcessState& operator=(const HostProcessState&) = delete;

 private:
  std::string locale_;                              // every category, as setlocale takes it
  std::map<std::string, std::string> environment_;  // name to value
};

}  // namespace ui
