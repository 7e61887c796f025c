#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "trellis/base/wnd_param.h"

namespace trellis {

// Where each host request goes: the manager that receives a window type, a close type, a host
// message or one of the other calls. host_routes.cpp fills the table with one line per manager;
// a request whose slot is empty reaches nothing.
struct HostRoutes {
  using WindowReceiver =
      std::function<void(WndParam&, const std::string& extra_param, HostCallback, void*)>;

  std::map<int32_t, WindowReceiver> windows;                             // TrellisWindowType
  std::map<int32_t, std::function<void()>> closes;                       // TrellisCloseType
  std::map<uint32_t, std::function<void(const std::string&)>> messages;  // TrellisHostMessage
  std::function<void(int32_t)> page_scale;                               // message 4
  std::function<void(HostCallback, void*)> show_tray;
  std::function<void()> close_tray;
  std::function<void(int32_t)> unread_count;
  std::function<void(const std::string&)> chat_notification;
  std::function<void(const std::string& url,
                     int32_t pic,
                     int32_t video,
                     int32_t audio,
                     int32_t custom,
                     int32_t magnet)>
      cloud_collection_data;
  std::function<void(const std::string&)> version_update_url;
  std::function<void(const std::string&)> open_player;
  std::function<void()> close_player;
  // Bridges called straight from their entry points, on the caller's thread.
  std::function<void(HostCallback)> capture_init;
  std::function<void(bool is_area)> capture_show;
  std::function<void()> capture_close;
  std::function<void(const std::string&)> capture_setting;
  std::function<void(const std::string&)> gesture_config;
};

// Defined by the library's roof (trellis/host/host_routes.cpp), the one folder that knows every
// feature; the controller dispatches through it without including them.
const HostRoutes& hostRoutes();

inline constexpr uint32_t kPageScaleMessageType = kTrellisMessagePageZoom;

}  // namespace trellis
