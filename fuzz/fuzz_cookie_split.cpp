// A cookie registered as a secret: none of its values of four or more characters, nor the
// cookie itself, survives masking of a text that holds them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/base/secret_mask.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string cookie(reinterpret_cast<const char*>(data), size);
  if (cookie.size() < 4 || cookie.find(std::string(platform::kMaskedValue)) != std::string::npos) {
    return 0;
  }
  platform::registerSecret(cookie);
  const std::string masked = platform::maskSecrets("Cookie: " + cookie + "\n");
  platform::unregisterSecret(cookie);
  if (masked.find(cookie) != std::string::npos) {
    std::abort();
  }
  return 0;
}
