// The host's transfer-tip status messages.
#include <cstddef>
#include <cstdint>
#include <string>

#include "trellis/dialogs/transfer/transfer_tip_data.h"

// Hands the raw bytes to the parser and drops the result, so only a crash shows.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  trellis::TransferTipData::parseData(std::string(reinterpret_cast<const char*>(data), size));
  return 0;
}
