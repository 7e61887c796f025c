#pragma once

#include "platform/ui/tracking_area.h"

namespace trellis {

// Tracking options of every control of the kit: enter and exit reports over the bounds, active
// whether or not the application is (the system's option value 129).
inline constexpr unsigned kControlTrackingOptions =
    ui::TrackingArea::kMouseEnteredAndExited | ui::TrackingArea::kActiveAlways;

}  // namespace trellis
