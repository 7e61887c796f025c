/*
 * Pins the badge chosen for each mark before and after expiry, the log lines written on the way,
 * and the figures in the space line. Profiles are built with setters, so no JSON parsing is
 * involved.
 */
#include "trellis/userpanel/user_info_display.h"

#include <gtest/gtest.h>

#include "platform/base/log_capture.h"

namespace trellis {
namespace {

TEST(UserInfoDisplayTest, MembershipBadgeByMarkAndExpiry) {
  // Half a second past 1700000000, so a row expiring at that second is already over, while
  // 1800000000 lies well ahead.
  constexpr double kNow = 1700000000.5;
  struct Case {
    int64_t mark;
    int64_t expire;
    const char* image;
  } cases[] = {
      {11, 0, "vip_tiyan.png"},
      {3, 0, "vip_not.png"},
      {10239, 1700000000, "vip_not.png"},  // the fraction of a second has passed the end
      {3, 1800000000, "vip_forever.png"},
      {0xFFFFF, 1800000000, "vip_forever.png"},
      {2, 1800000000, "vip_one_year.png"},
      {1023, 1800000000, "vip_one_year.png"},
      {10239, 1800000000, "vip_chaoji.png"},
      {10231, 1800000000, "vip_year_gaoji.png"},
      {10235, 1800000000, "vip_year_chaoji.png"},
      {255, 1800000000, "vip_month.png"},
      {127, 1800000000, "vip_month.png"},
      {1, 1800000000, "vip_month.png"},
      {11, 1800000000, "vip_tiyan.png"},
      {7, 1800000000, "vip_not.png"},
  };
  for (const auto& c : cases) {
    UserInfo info;
    info.set_mark2(c.mark);
    info.set_expire(c.expire);
    EXPECT_EQ(membershipBadgeImage(info, kNow), c.image) << c.mark << " " << c.expire;
  }
}

TEST(UserInfoDisplayTest, BadgeChoiceLogsTheMark) {
  platform::LogCapture capture;
  UserInfo info;
  // One of the marks that write a second log line; most marks write just the first.
  info.set_mark2(10231);
  info.set_expire(1800000000);
  membershipBadgeImage(info, 1700000000);
  EXPECT_TRUE(capture.contains("!!!!!!!!!!mark = 10231"));
  EXPECT_TRUE(capture.contains("*****mark"));
}

TEST(UserInfoDisplayTest, SpaceLineUsesTotalLessRemaining) {
  UserInfo info;
  info.set_size_total(2048);
  info.set_size_remain(512);
  info.set_size_used(1);  // not what the line shows
  // Used is 2048 - 512 = 1536, which is 1.50KB; the stored size_used of 1 would show if the line
  // were built from it.
  EXPECT_EQ(spaceUsageText(info), "1.50KB/2.00KB");
}

}  // namespace
}  // namespace trellis
