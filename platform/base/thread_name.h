#pragma once

#include <string>

namespace platform {

// Names the calling thread for debuggers and /proc; the kernel keeps the first 15 characters.
void nameCurrentThread(const std::string& label);

}  // namespace platform
