#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace trellis::test {

// Every call the library made to the host through `record`, a HostCallback: (command, data).
class HostCalls {
 public:
  static std::vector<std::pair<int, std::string>>& calls() {
    static std::vector<std::pair<int, std::string>> recorded;
    return recorded;
  }
  static int record(int32_t command, const char* data, int32_t length, void*) {
    calls().emplace_back(command, std::string(data, static_cast<size_t>(length)));
    return 0;
  }
};

}  // namespace trellis::test
