// Masking must never crash and never leave a registered secret readable.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/base/secret_mask.h"

// Sets the secret between two copies of the input and aborts if it comes out of masking whole.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  static const std::string secret = "Cookie-Secret-31415";
  // A static initialiser runs once, so later inputs reuse the first registration.
  static const bool registered = (platform::registerSecret(secret), true);
  (void)registered;
  const std::string masked = platform::maskSecrets(text + secret + text);
  if (masked.find(secret) != std::string::npos) {
    std::abort();
  }
  return 0;
}
