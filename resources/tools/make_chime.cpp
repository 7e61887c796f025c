// Writes the notification chime: a soft two-note bell, 16-bit mono PCM at 22050 Hz.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

// WAV fields are little-endian, whatever the byte order of the machine that runs this.
void put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i)
    out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_chime OUT.wav\n");
    return 2;
  }
  constexpr uint32_t kRate = 22050;
  constexpr double kPi = 3.14159265358979323846;
  const struct { double start, freq; } notes[] = {{0.0, 880.0}, {0.12, 1318.5}};
  // Multiplying before dividing keeps the integer result exact: 13230 samples, or 0.6 s.
  const uint32_t samples = kRate * 6 / 10;
  std::vector<int16_t> pcm(samples);
  for (uint32_t i = 0; i < samples; ++i) {
    const double t = static_cast<double>(i) / kRate;
    double v = 0;
    for (const auto& note : notes) {
      if (t >= note.start) {
        // Each note runs on its own clock, so its sine starts at zero and the second note enters
        // without a click.
        const double local = t - note.start;
        // Two overlapping notes peak at 0.70 at most, so the scaled sum stays under 22938 and fits
        // 16 bits.
        v += 0.35 * std::exp(-6.0 * local) * std::sin(2 * kPi * note.freq * local);
      }
    }
    pcm[i] = static_cast<int16_t>(std::lround(v * 32767));
  }
  std::vector<uint8_t> out;
  const uint32_t data_bytes = samples * 2;
  out.insert(out.end(), {'R', 'I', 'F', 'F'});
  // Counts the bytes after this field: 4 for WAVE, 24 for the format chunk, 8 for the data chunk
  // header, then the samples.
  put32(out, 36 + data_bytes);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  put32(out, 16);
  // Format 1 is PCM, followed by one channel, the sample rate, bytes per second, bytes per sample
  // frame and bits per sample.
  put16(out, 1);
  put16(out, 1);
  put32(out, kRate);
  put32(out, kRate * 2);
  put16(out, 2);
  put16(out, 16);
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  put32(out, data_bytes);
  for (int16_t s : pcm)
    put16(out, static_cast<uint16_t>(s));
  FILE* file = std::fopen(argv[1], "wb");
  if (!file || std::fwrite(out.data(), 1, out.size(), file) != out.size()) {
    std::fprintf(stderr, "make_chime: cannot write %s\n", argv[1]);
    return 1;
  }
  std::fclose(file);
  return 0;
}
