// /proc records as the process readers parse them. The bytes are read as each record kind, and
// also build a stat record (command name, state, start time) and a status record (a Umask line)
// whose fields must come back.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "platform/base/proc_records.h"

namespace {

// The words, each ended by a NUL again, give the record back (with the final NUL it may lack).
void checkCommandLine(std::string_view record) {
  std::string joined;
  for (const std::string& argument : platform::splitCommandLine(record)) {
    fuzz::check(argument.find('\0') == std::string::npos);
    joined += argument;
    joined += '\0';
  }
  if (record.empty()) {
    fuzz::check(joined.empty());
    return;
  }
  std::string expected(record);
  if (expected.back() != '\0') {
    expected += '\0';
  }
  fuzz::check(joined == expected);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  platform::parseProcStat(bytes);
  if (const auto mask = platform::umaskOfStatus(bytes)) {
    fuzz::check(*mask <= 0777);
  }
  checkCommandLine(bytes);

  // A stat record of a process whose command name is the bytes (the kernel keeps 15 of them, but
  // a reader must not count on it).
  if (size < 11) {
    return 0;
  }
  const char state = "RSDTtZXIP"[data[0] % 9];
  uint64_t start_time = 0;
  for (int i = 1; i <= 8; ++i) {
    start_time = start_time << 8 | data[i];
  }
  const unsigned umask = (data[9] << 8 | data[10]) & 0777;
  const std::string_view name = bytes.substr(11);
  std::string stat = "4242 (" + std::string(name) + ") " + state;
  for (int field = 4; field <= 21; ++field) {
    stat += " " + std::to_string(field);
  }
  stat += " " + std::to_string(start_time) + " 23 24 25\n";
  const auto parsed = platform::parseProcStat(stat);
  fuzz::check(parsed && parsed->state == state && parsed->start_time == start_time);

  char line[32];
  std::snprintf(line, sizeof(line), "Umask:\t%04o\n", umask);
  std::string status = "Name:\t" + std::string(name.substr(0, name.find('\n'))) + "\n" + line +
                       "State:\tS (sleeping)\nUmask:\t0777\n";
  fuzz::check(platform::umaskOfStatus(status) == static_cast<mode_t>(umask));
  return 0;
}
