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
  std::string masked = platform::maskSecrets("Cookie: " + cookie + "\n");
  platform::unregisterSecret(cookie);
  // The mask itself may spell the end of a secret with the text before it ("okie: *" in
  // "Cookie: ***"): what is looked for is a secret's text, not the mask's stars.
  const std::string mask(platform::kMaskedValue);
  for (size_t at = masked.find(mask); at != std::string::npos; at = masked.find(mask, at + 1)) {
    masked.replace(at, mask.size(), "\x01");
  }
  if (cookie.find('\x01') == std::string::npos && masked.find(cookie) != std::string::npos) {
    std::abort();
  }
  return 0;
}
