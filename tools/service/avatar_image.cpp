/*
 * Draws a head and shoulders into a raw pixel buffer and wraps it as a PNG by hand. The buffer
 * holds a filter byte and RGB triples per row; zlibStored frames it as a zlib stream, and putChunk
 * adds the length and checksum around each chunk. PNG numbers and the stream's trailing checksum
 * are big-endian, while the lengths inside the stored blocks are little-endian.
 */
#include "tools/service/avatar_image.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace {

uint32_t crc32(const std::string& bytes) {
  // Built on the first call; initialising a local static is thread-safe, so concurrent requests
  // can share the table.
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) {
        c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      }
      t[n] = c;
    }
    return t;
  }();
  uint32_t c = 0xFFFFFFFFu;
  for (unsigned char byte : bytes) {
    c = table[(c ^ byte) & 0xFF] ^ (c >> 8);
  }
  return c ^ 0xFFFFFFFFu;
}

void putBigEndian(std::string& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) {
    out.push_back(static_cast<char>((value >> shift) & 0xFF));
  }
}

void putChunk(std::string& out, const char* type, const std::string& data) {
  putBigEndian(out, static_cast<uint32_t>(data.size()));
  // The checksum covers type and data but not the length, so the two are joined first.
  const std::string body = std::string(type, 4) + data;
  out += body;
  putBigEndian(out, crc32(body));
}

// A zlib stream of stored (uncompressed) deflate blocks.
std::string zlibStored(const std::string& raw) {
  std::string out = "\x78\x01";
  size_t at = 0;
  // Runs at least once, since even empty input needs a final block. A block's length has 16 bits:
  // the 173040 bytes of a 240-pixel picture become blocks of 65535, 65535 and 41970.
  do {
    const size_t length = std::min<size_t>(65535, raw.size() - at);
    const bool last = at + length == raw.size();
    out.push_back(last ? 1 : 0);
    out.push_back(static_cast<char>(length & 0xFF));
    out.push_back(static_cast<char>(length >> 8));
    out.push_back(static_cast<char>(~length & 0xFF));
    out.push_back(static_cast<char>((~length >> 8) & 0xFF));
    out.append(raw, at, length);
    at += length;
  } while (at < raw.size());
  uint32_t a = 1, b = 0;
  for (unsigned char byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  putBigEndian(out, (b << 16) | a);
  return out;
}

}  // namespace

std::string avatarPng(const std::string& seed, int size) {
  const size_t hash = std::hash<std::string>{}(seed);
  // The channels stay within 60-179, 90-189 and 150-239, so the white figure always stands out.
  const unsigned char background[3] = {static_cast<unsigned char>(60 + hash % 120),
                                       static_cast<unsigned char>(90 + (hash >> 8) % 100),
                                       static_cast<unsigned char>(150 + (hash >> 16) % 90)};
  const double s = size;
  std::string raw;
  raw.reserve(static_cast<size_t>(size) * (size * 3 + 1));
  for (int y = 0; y < size; ++y) {
    raw.push_back(0);  // no filter
    for (int x = 0; x < size; ++x) {
      const double dx = x + 0.5 - s / 2;
      const double head_dy = y + 0.5 - s * 0.4;
      // This circle's centre lies just below the bottom edge, so only its upper part shows, as
      // shoulders.
      const double body_dy = y + 0.5 - s * 1.02;
      const bool head = dx * dx + head_dy * head_dy < (s * 0.18) * (s * 0.18);
      const bool body = dx * dx + body_dy * body_dy < (s * 0.36) * (s * 0.36);
      for (unsigned char channel : background) {
        raw.push_back(static_cast<char>(head || body ? 255 : channel));
      }
    }
  }
  std::string header;
  putBigEndian(header, static_cast<uint32_t>(size));
  putBigEndian(header, static_cast<uint32_t>(size));
  // The explicit length keeps the zero bytes, at which a plain C string would end.
  header += std::string("\x08\x02\x00\x00\x00", 5);  // 8-bit RGB, no interlace
  std::string png = "\x89PNG\r\n\x1a\n";
  putChunk(png, "IHDR", header);
  putChunk(png, "IDAT", zlibStored(raw));
  putChunk(png, "IEND", "");
  return png;
}
