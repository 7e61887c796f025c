/*
 * Turns a profile into what the panel displays: the file name of a badge and a line of text about
 * space. Both functions work from the getters alone and change nothing in the profile.
 */
#include "trellis/userpanel/user_info_display.h"

#include "platform/base/log.h"
#include "trellis/base/text_utilities.h"

namespace trellis {

std::string membershipBadgeImage(const UserInfo& info, double now) {
  const int64_t mark = info.mark2();
  platform::logf("!!!!!!!!!!mark = %lld", static_cast<long long>(mark));
  // Expiry is tested before the mark, so an ended membership loses its badge whatever the mark,
  // except 11, which keeps its own image. The end itself counts as expired.
  if (now >= static_cast<double>(info.expire())) {
    return mark == 11 ? "vip_tiyan.png" : "vip_not.png";
  }
  switch (mark) {
    case 3:
    case 0xFFFFF:
      return "vip_forever.png";
    case 2:
    case 1023:
      return "vip_one_year.png";
    case 10239:
      platform::logf("*****mark");
      return "vip_chaoji.png";
    case 10231:
      platform::logf("*****mark");
      return "vip_year_gaoji.png";
    case 10235:
      platform::logf("*****mark");
      return "vip_year_chaoji.png";
    case 255:
    case 127:
    case 1:
      return "vip_month.png";
    case 11:
      return "vip_tiyan.png";
    default:
      return "vip_not.png";
  }
}

std::string spaceUsageText(const UserInfo& info) {
  return formatSize(info.size_total() - info.size_remain()) + "/" + formatSize(info.size_total());
}

}  // namespace trellis
