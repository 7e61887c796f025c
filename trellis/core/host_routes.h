#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "trellis/base/wnd_param.h"
#include "trellis/core/route.h"

namespace trellis {

// Where each host request goes: the manager that receives a window type, a close type, a host
// message or one of the other calls, and the thread it runs on. host_routes.cpp fills the table
// with one line per manager; a request whose slot is empty reaches nothing. Routes marked kMain
// reach their receivers on the main thread whatever thread calls them (Route hops).
struct HostRoutes {
  using WindowRoute = Route<WndParam&, const std::string& /*extra_param*/, HostCallback, void*>;
  using TextRoute = Route<const std::string&>;

  std::map<int32_t, WindowRoute> windows;  // TrellisWindowType, main thread
  std::map<int32_t, Route<>> closes;       // TrellisCloseType, main thread
  std::map<uint32_t, TextRoute> messages;  // TrellisHostMessage, caller's thread
  Route<int32_t> page_scale;               // message 4, caller's thread
  Route<HostCallback, void*> show_tray;
  Route<> close_tray;
  Route<int32_t> unread_count;
  TextRoute chat_notification;
  Route<const std::string& /*url*/,
        int32_t /*pic*/,
        int32_t /*video*/,
        int32_t /*audio*/,
        int32_t /*custom*/,
        int32_t /*magnet*/>
      cloud_collection_data;
  TextRoute version_update_url;
  TextRoute open_player;
  Route<> close_player;
  // Bridges called straight from their entry points.
  Route<HostCallback> capture_init;
  Route<bool /*is_area*/> capture_show;
  Route<> capture_close;
  TextRoute capture_setting;
  TextRoute gesture_config;
};

// Defined by the library's roof (trellis/host/host_routes.cpp), the one folder that knows every
// feature; the controller dispatches through it without including them.
const HostRoutes& hostRoutes();

inline constexpr uint32_t kPageScaleMessageType = kTrellisMessagePageZoom;

}  // namespace trellis
