#pragma once

#include <string>

namespace trellis {

// Whether the helper program that owns `identifier` on the session bus runs, the exact test a
// bridge makes before it starts its helper; logs it under the bridge's class name `owner`.
bool isHelperRunning(const char* owner, const std::string& identifier);

}  // namespace trellis
