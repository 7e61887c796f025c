/*
 * Serves any byte range of an endless pattern, built once from a fixed, non-zero seed, so separate
 * processes produce the same bytes.
 */
#include "tools/service/generated_file.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr size_t kBlockLength = 1048573;  // prime

const std::vector<char>& block() {
  static const std::vector<char> bytes = [] {
    std::vector<char> b(kBlockLength);
    uint32_t state = 2463534242u;  // xorshift32
    for (char& c : b) {
      state ^= state << 13;
      state ^= state >> 17;
      state ^= state << 5;
      c = static_cast<char>(state & 0xff);
    }
    return b;
  }();
  return bytes;
}

}  // namespace

// Copies up to the block's end, then wraps: offset 1048570 with length 10 takes the last 3 bytes
// and then the first 7.
void GeneratedFile::copy(uint64_t offset, char* out, size_t length) {
  const std::vector<char>& b = block();
  while (length > 0) {
    const size_t at = static_cast<size_t>(offset % kBlockLength);
    const size_t n = std::min(length, kBlockLength - at);
    std::memcpy(out, b.data() + at, n);
    out += n;
    offset += n;
    length -= n;
  }
}
