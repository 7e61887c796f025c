/*
 * Feeds literal records to the parsers, so no test depends on a live process. Each test pairs
 * well-formed text with records that are cut short, malformed or misleading, and checks that these
 * give no value or, for a start time, 0. The failing record is printed where cases run in a loop.
 */
#include "platform/base/proc_records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

TEST(ProcRecordsTest, StatRecordsGiveTheStateAndTheStartTime) {
  struct Case {
    std::string record;
    std::optional<char> state;
    uint64_t start_time;
  };
  // Follows the state letter: its first number is field 4, which makes 987654 field 22.
  const std::string tail = " 1 4242 4242 0 -1 4194560 0 0 0 0 7 3 0 0 20 0 1 0 987654 0 0\n";
  // In the two rows with "-5" and "12ab", that text is field 22 itself: a sign or trailing letters
  // make the start time 0 without losing the state.
  const Case cases[] = {
      {"4242 (chromium) S" + tail, 'S', 987654},
      // The command name is the process's to choose: spaces and parentheses, even ") R".
      {"4242 (Web (Content) ) R 9 9) T" + tail, 'T', 987654},
      {"4242 (a b) t" + tail, 't', 987654},
      // A record that ends early keeps its state; the start time reads as unknown.
      {"77 (zombie) Z 1", 'Z', 0},
      {"77 (x) S 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 -5 0", 'S', 0},
      {"77 (x) S 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 12ab 0", 'S', 0},
      {"4242 (no close S" + tail, std::nullopt, 0},
      {"4242 (nothing after)", std::nullopt, 0},
      {"4242 (long state) SS" + tail, std::nullopt, 0},
      {"", std::nullopt, 0},
  };
  for (const Case& c : cases) {
    const std::optional<ProcStat> stat = parseProcStat(c.record);
    // Stops on a mismatch, so the dereference of the expected state below is reached only when
    // both hold a value.
    ASSERT_EQ(stat.has_value(), c.state.has_value()) << c.record;
    if (stat) {
      EXPECT_EQ(stat->state, *c.state) << c.record;
      EXPECT_EQ(stat->start_time, c.start_time) << c.record;
    }
  }
}

TEST(ProcRecordsTest, CommandLinesSplitAtEveryNul) {
  using Words = std::vector<std::string>;
  // The explicit length, 17 + 1 + 10 + 1 = 29, keeps the embedded NULs; construction from the bare
  // literal would end at the first one.
  EXPECT_EQ(splitCommandLine(std::string("/usr/bin/chromium\0--type=gpu\0", 29)),
            (Words{"/usr/bin/chromium", "--type=gpu"}));
  // A browser that rewrote its command line into one, padded with NULs: the empty words stay
  // for the reader that joins them again.
  EXPECT_EQ(splitCommandLine(std::string("chromium --type=gpu\0\0\0", 22)),
            (Words{"chromium --type=gpu", "", ""}));
  EXPECT_EQ(splitCommandLine("no final nul"), (Words{"no final nul"}));
  EXPECT_EQ(splitCommandLine(""), Words{});
}

TEST(ProcRecordsTest, TheUmaskLineOfAStatusRecordIsOctal) {
  EXPECT_EQ(umaskOfStatus("Name:\tx\nUmask:\t0022\nState:\tS (sleeping)\n"), mode_t{022});
  EXPECT_EQ(umaskOfStatus("Umask: 077"), mode_t{077});
  // With two such lines the first one wins.
  EXPECT_EQ(umaskOfStatus("Umask:\t0000\nUmask:\t0777\n"), mode_t{0});
  // In order: the key in mid-line, no digits, a digit that is not octal, a value above 0777, a
  // sign, and no line.
  for (const char* record :
       {"Name:\tUmask:\t0022\n", "Umask:\t\n", "Umask:\t09", "Umask:\t1777", "Umask:\t-1", ""}) {
    EXPECT_EQ(umaskOfStatus(record), std::nullopt) << record;
  }
}

TEST(ProcRecordsTest, SizesOfAStatusRecordAreInBytes) {
  const char* record = "Name:\tx\nVmHWM:\t  2048 kB\nVmRSS:\t  1024 kB\nVmRSSX:\t1 kB\n";
  EXPECT_EQ(bytesOfStatus(record, "VmRSS"), uint64_t{1024} * 1024);
  EXPECT_EQ(bytesOfStatus(record, "VmHWM"), uint64_t{2048} * 1024);
  // "VmRSSX" alone must not answer for "VmRSS", and a unit without a number is no size.
  for (const char* other : {"VmSwap:\t0 kB\n", "VmRSS:\t kB\n", "VmRSSX:\t1 kB\n", ""}) {
    EXPECT_EQ(bytesOfStatus(other, "VmRSS"), std::nullopt) << other;
  }
}

}  // namespace
}  // namespace platform
