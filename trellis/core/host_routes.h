#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "trellis/base/wnd_param.h"
#include "trellis/core/route.h"

namespace trellis {

// Where each host request goes: the manager that receives a window type, a close type, a host
// message or one of the other calls. host_routes.cpp fills the table with one line per manager;
// a request whose slot is empty reaches nothing. The type of each slot is the one place that
// decides its thread: a main-thread route reaches its receiver on the main thread whatever
// thread calls it; a caller-thread route runs where it is called.
struct HostRoutes {
  using WindowRoute =
      MainThreadRoute<WndParam&, const std::string& /*extra_param*/, HostCallback, void*>;

  std::map<int32_t, WindowRoute> windows;                              // TrellisWindowType
  std::map<int32_t, MainThreadRoute<>> closes;                         // TrellisCloseType
  std::map<uint32_t, CallerThreadRoute<const std::string&>> messages;  // TrellisHostMessage
  MainThreadRoute<int32_t> page_scale;                                 // message 4
  MainThreadRoute<HostCallback, void*> show_tray;
  MainThreadRoute<> close_tray;
  MainThreadRoute<int32_t> unread_count;
  MainThreadRoute<const std::string&> chat_notification;
  CallerThreadRoute<const std::string& /*url*/,
                    int32_t /*pic*/,
                    int32_t /*video*/,
                    int32_t /*audio*/,
                    int32_t /*custom*/,
                    int32_t /*magnet*/>
      cloud_collection_data;
  // The update window belongs to the main thread, and the host may call from any thread.
  MainThreadRoute<const std::string&> version_update_url;
  MainThreadRoute<const std::string&> open_player;
  MainThreadRoute<> close_player;
  // Bridges called straight from their entry points; they hop themselves where they must.
  CallerThreadRoute<HostCallback> capture_init;
  CallerThreadRoute<bool /*is_area*/> capture_show;
  CallerThreadRoute<> capture_close;
  CallerThreadRoute<const std::string&> capture_setting;
  CallerThreadRoute<const std::string&> gesture_config;
};

// Defined by the library's roof (trellis/host/host_routes.cpp), the one folder that knows every
// feature; the controller dispatches through it without including them.
const HostRoutes& hostRoutes();

inline constexpr uint32_t kPageScaleMessageType = kTrellisMessagePageZoom;

}  // namespace trellis
