#pragma once

#include <string>

#include "trellis/userpanel/user_info.h"

namespace trellis {

// Name of the membership badge image for the profile at `now` (seconds since 1970).
std::string membershipBadgeImage(const UserInfo& info, double now);

// The panel's space line, "used/total": used is the total less what remains.
std::string spaceUsageText(const UserInfo& info);

}  // namespace trellis
